/*
 * Turns colliders into what the physics library needs and into plain triangles for bounds and
 * other callers. Each collider describes itself through `Shape`; `MakeShape` and `ShapePose` make
 * the library's solid and its place from that, and `WorldTriangles` builds the same solid as
 * corners. Character controllers are a special case throughout: upright, unscaled and never
 * attached to a body. Setters refuse values that are not finite and then ask the world to rebuild,
 * while changes in the tree also advance the shared body generation that outdates remembered
 * bodies.
 */
#include "platform/physics/physics_world.h"

#include "platform/core/log.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <numbers>

namespace Engine {
using namespace PhysicsDetail;

namespace {

/// The library rounds a box's edges by this much, inside its size; a thin box gets less.
constexpr float boxMargin = 0.04f;
// Keeps radii and half sizes above zero, and serves as the smallest divisor when a scale is
// undone.
constexpr float smallestSize = 1e-4f;
/// Round shapes become this many sides around and rings from pole to pole when they are given as triangles.
constexpr int roundSides = 12;
constexpr int roundRings = 6;

float Largest(Vector3 vector) {
    return std::max({std::abs(vector.x), std::abs(vector.y), std::abs(vector.z)});
}

// True means refused: the setter returns and the old value stays.
bool Refuse(const Collider& collider, std::string_view what, bool finite) {
    if (!finite)
        Log::Error(collider.Owner().Path() + ": a collider refused a " + std::string(what) + " that is not finite");
    return !finite;
}

/// The radius of a capsule across its axis, and half its straight part, at a scale.
void CapsuleMeasures(const ColliderShape& shape, Vector3 scale, float& radius, float& halfStraight) {
    const int axis = static_cast<int>(shape.axis);
    // The other two axes follow by counting on modulo 3, and the larger scale wins so that the
    // capsule stays round. With radius 0.5, height 2 and scale (2, 1, 1) along Y, the radius
    // becomes 1.
    const float across = std::max(std::abs(scale[(axis + 1) % 3]), std::abs(scale[(axis + 2) % 3]));
    radius = std::max(std::abs(shape.radius) * across, smallestSize);
    // The height includes both caps, so the radius comes off each half. Height 2 with radius 0.5
    // leaves 0.5; with radius 1 it leaves 0, a ball.
    halfStraight = std::max(std::abs(shape.height * scale[axis]) * 0.5f - radius, 0.0f);
}

// Splits the quad into `a b c` and `a c d`. Both keep the order of the corners given, so the
// caller's order decides which side faces out.
void AddQuad(std::vector<Vector3>& corners, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    corners.insert(corners.end(), {a, b, c, a, c, d});
}

/// A capsule along Y about the origin, or a ball when the straight part is 0, as triangles.
std::vector<Vector3> RoundTriangles(float radius, float halfStraight) {
    std::vector<std::vector<Vector3>> rings;
    // Six bands need seven rings, the first and last of which shrink to the poles.
    for (int ring = 0; ring <= roundRings; ++ring) {
        const float polar = std::numbers::pi_v<float> * static_cast<float>(ring) / roundRings;
        // The rings down to the equator are lifted by half the straight part and the rest lowered,
        // so the band between them spans it.
        const float y = radius * std::cos(polar) + (ring <= roundRings / 2 ? halfStraight : -halfStraight);
        const float across = radius * std::sin(polar);
        std::vector<Vector3>& points = rings.emplace_back();
        for (int side = 0; side < roundSides; ++side) {
            const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(side) / roundSides;
            points.emplace_back(across * std::cos(angle), y, across * std::sin(angle));
        }
    }
    std::vector<Vector3> corners;
    for (int ring = 0; ring < roundRings; ++ring)
        for (int side = 0; side < roundSides; ++side) {
            // Wraps the last side round to the first point and closes the ring.
            const int next = (side + 1) % roundSides;
            AddQuad(corners, rings[ring][side], rings[ring][next], rings[ring + 1][next], rings[ring + 1][side]);
        }
    return corners;
}

// The corners are in the object's space before its scale, because `WorldTriangles` applies the
// scale later. Only the round shapes use `scale`, as their size depends on which axis is
// stretched.
std::vector<Vector3> LocalTriangles(const ColliderShape& shape, Vector3 scale) {
    std::vector<Vector3> corners;
    switch (shape.kind) {
    case ColliderShape::Box: {
        const Vector3 h = glm::abs(shape.size) * 0.5f;
        // Picks a corner by its signs: `at(-1, 1, -1)` is low in X, high in Y and low in Z.
        const auto at = [&](float x, float y, float z) { return shape.center + Vector3(x, y, z) * h; };
        AddQuad(corners, at(-1, 1, -1), at(-1, 1, 1), at(1, 1, 1), at(1, 1, -1));
        AddQuad(corners, at(-1, -1, -1), at(1, -1, -1), at(1, -1, 1), at(-1, -1, 1));
        AddQuad(corners, at(-1, -1, -1), at(-1, -1, 1), at(-1, 1, 1), at(-1, 1, -1));
        AddQuad(corners, at(1, -1, -1), at(1, 1, -1), at(1, 1, 1), at(1, -1, 1));
        AddQuad(corners, at(-1, -1, -1), at(-1, 1, -1), at(1, 1, -1), at(1, -1, -1));
        AddQuad(corners, at(-1, -1, 1), at(1, -1, 1), at(1, 1, 1), at(-1, 1, 1));
        return corners;
    }
    case ColliderShape::Sphere:
    case ColliderShape::Capsule: {
        float radius = std::abs(shape.radius);
        float halfStraight = 0;
        Quaternion turn = Maths::identity;
        if (shape.kind == ColliderShape::Capsule) {
            // Measured in the scaled space, then brought back so that the object's matrix scales it once.
            CapsuleMeasures(shape, scale, radius, halfStraight);
            // The capsule is built along Y, so a quarter turn about Z lays it along X, and one
            // about X along Z.
            if (shape.axis == Axis::X)
                turn = Maths::AngleAxis(90, Vectors::forward);
            else if (shape.axis == Axis::Z)
                turn = Maths::AngleAxis(90, Vectors::right);
        } else {
            // The largest scale applies to the whole ball, so uneven scaling makes it bigger but
            // not an ellipsoid.
            radius *= Largest(scale);
        }
        // With radius 0.5 and scale (2, 1, 1) the ball has radius 1. Its corner at X 1 is stored
        // as 0.5, and the matrix brings it back to 1. The floor avoids dividing by a scale of 0.
        for (const Vector3& corner : RoundTriangles(radius, halfStraight))
            corners.push_back(shape.center + (turn * corner) / glm::max(glm::abs(scale), Vector3(smallestSize)));
        return corners;
    }
    case ColliderShape::Mesh:
        if (shape.triangles)
            corners.assign(shape.triangles->begin(), shape.triangles->end());
        return corners;
    }
    return corners;
}

} // namespace

// Sizes use the scale without its sign, as mirroring does not change how large a shape is.
Vector3 PhysicsDetail::ShapeScale(const Collider& collider) {
    if (dynamic_cast<const CharacterController*>(&collider))
        return Vectors::one;
    return glm::abs(collider.Owner().WorldScale());
}

void PhysicsDetail::ShapePose(const Collider& collider, Vector3& position, Quaternion& rotation) {
    const SceneObject& owner = collider.Owner();
    const Vector3 centre = collider.Shape().center;
    if (dynamic_cast<const CharacterController*>(&collider)) {
        rotation = Maths::identity;
        // The capsule stays upright, but its centre offset still turns with the object.
        position = owner.Position() + owner.Rotation() * centre;
        return;
    }
    rotation = owner.Rotation();
    // Here the scale keeps its sign: with a scale of -1 in X, a centre at X 1 lands on the other
    // side at -1.
    position = owner.Position() + rotation * (centre * owner.WorldScale());
}

// Answers null when there is nothing to build, as for a mesh without one whole triangle. The
// centre is left out, since `ShapePose` carries it.
std::unique_ptr<btCollisionShape> PhysicsDetail::MakeShape(const ColliderShape& shape, Vector3 scale,
                                                           std::unique_ptr<btStridingMeshInterface>& mesh) {
    switch (shape.kind) {
    case ColliderShape::Box: {
        const Vector3 half = glm::max(glm::abs(shape.size) * scale * 0.5f, Vector3(smallestSize));
        auto box = std::make_unique<btBoxShape>(ToBullet(half));
        // The margin is at most half the smallest half size: a half size of 0.02 gets 0.01, and
        // one of 0.5 gets the full 0.04.
        box->setMargin(std::min(boxMargin, std::min({half.x, half.y, half.z}) * 0.5f));
        return box;
    }
    case ColliderShape::Sphere:
        return std::make_unique<btSphereShape>(std::max(std::abs(shape.radius) * Largest(scale), smallestSize));
    case ColliderShape::Capsule: {
        float radius = 0;
        float halfStraight = 0;
        CapsuleMeasures(shape, scale, radius, halfStraight);
        switch (shape.axis) {
        case Axis::X:
            // The library's capsules take the length between the cap centres, not the whole
            // height.
            return std::make_unique<btCapsuleShapeX>(radius, halfStraight * 2);
        case Axis::Y:
            return std::make_unique<btCapsuleShape>(radius, halfStraight * 2);
        case Axis::Z:
            return std::make_unique<btCapsuleShapeZ>(radius, halfStraight * 2);
        }
        return nullptr;
    }
    case ColliderShape::Mesh: {
        if (!shape.triangles || shape.triangles->Count() < 3)
            return nullptr;
        auto triangles = std::make_unique<btTriangleMesh>();
        const List<Vector3>& corners = *shape.triangles;
        // Corners left over after the last whole triangle are skipped.
        for (int i = 0; i + 2 < corners.Count(); i += 3)
            triangles->addTriangle(ToBullet(corners[i] * scale), ToBullet(corners[i + 1] * scale),
                                   ToBullet(corners[i + 2] * scale));
        auto result = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
        // The shape only points to the triangle data, so the caller has to keep `mesh` for as long
        // as the shape lives.
        mesh = std::move(triangles);
        return result;
    }
    }
    return nullptr;
}

// Collider.

Collider::Collider() : state(std::make_unique<ColliderState>()) {
    state->collider = this;
}

Collider::~Collider() {
    // The world may already be gone when a collider is destroyed.
    if (PhysicsWorld* world = PhysicsWorld::Current())
        world->Forget(*state);
}

void Collider::SetTrigger(bool trigger) {
    if (isTrigger == trigger)
        return;
    isTrigger = trigger;
    ShapeChanged();
}

Ref<Rigidbody> Collider::AttachedRigidbody() const {
    // An inactive collider hears of no change in its tree, so only an active one keeps the answer.
    if (attachedGeneration == PhysicsDetail::bodyGeneration && IsActiveAndEnabled())
        return attachedBody;
    // A controller is moved by code, so it reports no body even when one sits above it.
    Rigidbody* found = nullptr;
    if (!dynamic_cast<const CharacterController*>(this)) {
        const Ref<Rigidbody> body = FindInParent<Rigidbody>();
        found = body && body->IsActiveAndEnabled() ? body.Get() : nullptr;
    }
    attachedBody = found;
    // 0 marks the answer as not to be reused. The generation starts at 1 and only counts up, so
    // the two do not match.
    attachedGeneration = IsActiveAndEnabled() ? PhysicsDetail::bodyGeneration : 0;
    return found;
}

Bounds Collider::WorldBounds() const {
    const std::vector<Vector3> corners = WorldTriangles();
    // A mesh without triangles still gets bounds: a single point at its object.
    if (corners.empty())
        return {Owner().Position(), Owner().Position()};
    Bounds bounds{corners.front(), corners.front()};
    for (const Vector3& corner : corners)
        bounds.Encapsulate(corner);
    return bounds;
}

std::vector<Vector3> Collider::WorldTriangles() const {
    const ColliderShape shape = Shape();
    std::vector<Vector3> corners = LocalTriangles(shape, ShapeScale(*this));
    if (dynamic_cast<const CharacterController*>(this)) {
        // Upright and unscaled, about the centre.
        Vector3 position;
        Quaternion rotation;
        ShapePose(*this, position, rotation);
        for (Vector3& corner : corners)
            corner = position + (corner - shape.center);
        return corners;
    }
    const Matrix4& matrix = Owner().LocalToWorld();
    for (Vector3& corner : corners)
        corner = Vector3(matrix * Vector4(corner, 1));
    return corners;
}

void Collider::OnEnable() {
    ++PhysicsDetail::bodyGeneration;
    Runtime::Get<PhysicsWorld>().Want(*this, true);
}

void Collider::OnDisable() {
    ++PhysicsDetail::bodyGeneration;
    if (PhysicsWorld* world = PhysicsWorld::Current())
        world->Want(*this, false);
}

// The generation stays as it is, since a new pose does not change which body the collider belongs
// to.
void Collider::OnPoseChanged() {
    if (PhysicsWorld* world = PhysicsWorld::Current())
        world->PoseChanged(*this);
}

void Collider::OnTreeChanged() {
    // A new parent can mean another body, so the remembered one is outdated before the collider is
    // rebuilt.
    ++PhysicsDetail::bodyGeneration;
    if (PhysicsWorld* world = PhysicsWorld::Current())
        world->Rebuild(*this);
}

void Collider::ShapeChanged() {
    // A collider that is switched off is not rebuilt; `OnEnable` asks the world for it later.
    if (PhysicsWorld* world = PhysicsWorld::Current(); world && IsActiveAndEnabled())
        world->Rebuild(*this);
}

// The shapes.

void BoxCollider::SetCenter(Vector3 value) {
    if (Refuse(*this, "centre", Maths::IsFinite(value)))
        return;
    center = value;
    ShapeChanged();
}

void BoxCollider::SetSize(Vector3 value) {
    if (Refuse(*this, "size", Maths::IsFinite(value)))
        return;
    size = value;
    ShapeChanged();
}

ColliderShape BoxCollider::Shape() const {
    return {.kind = ColliderShape::Box, .center = center, .size = size};
}

std::string BoxCollider::Validate() const {
    // A size of 0 passes, because `MakeShape` raises it to the smallest size.
    return size.x < 0 || size.y < 0 || size.z < 0 ? "a box's size cannot be negative" : "";
}

void SphereCollider::SetCenter(Vector3 value) {
    if (Refuse(*this, "centre", Maths::IsFinite(value)))
        return;
    center = value;
    ShapeChanged();
}

void SphereCollider::SetRadius(float value) {
    if (Refuse(*this, "radius", std::isfinite(value)))
        return;
    radius = value;
    ShapeChanged();
}

ColliderShape SphereCollider::Shape() const {
    return {.kind = ColliderShape::Sphere, .center = center, .radius = radius};
}

std::string SphereCollider::Validate() const {
    return radius < 0 ? "a sphere's radius cannot be negative" : "";
}

void CapsuleCollider::SetCenter(Vector3 value) {
    if (Refuse(*this, "centre", Maths::IsFinite(value)))
        return;
    center = value;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float value) {
    if (Refuse(*this, "radius", std::isfinite(value)))
        return;
    radius = value;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    if (Refuse(*this, "height", std::isfinite(value)))
        return;
    height = value;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(Axis value) {
    direction = value;
    ShapeChanged();
}

ColliderShape CapsuleCollider::Shape() const {
    return {.kind = ColliderShape::Capsule, .center = center, .radius = radius, .height = height, .axis = direction};
}

std::string CapsuleCollider::Validate() const {
    return radius < 0 || height < 0 ? "a capsule's radius and height cannot be negative" : "";
}

void MeshCollider::SetTriangles(List<Vector3> corners) {
    // All corners are checked before anything is replaced, so one bad corner leaves the old mesh
    // whole.
    for (const Vector3& corner : corners)
        if (Refuse(*this, "corner", Maths::IsFinite(corner)))
            return;
    triangles = std::move(corners);
    ShapeChanged();
}

ColliderShape MeshCollider::Shape() const {
    // Points at the collider's own list without copying it, so the result must not outlive the
    // collider.
    return {.kind = ColliderShape::Mesh, .triangles = &triangles};
}

std::string MeshCollider::Validate() const {
    // Four corners are reported; none at all passes, and `MakeShape` then gives no shape.
    return triangles.Count() % 3 != 0 ? "a mesh needs three corners for each triangle" : "";
}

} // namespace Engine
