/*
 * Answers rays, sweeps and overlaps from the Bullet world, and forwards gravity and the ignore
 * rules to `PhysicsWorld`. A query first refuses bad values and cases that cannot hit, and only
 * then brings the world up to date through `CaughtUp`. Its callback filters twice:
 * `Filter::Accepts` judges the whole object before the shapes are tested, and `Filter::Part` finds
 * the single collider met and checks its layer. Rays and sweeps keep the nearest hit in a `Found`,
 * `MakeHit` turns it into a `RaycastHit`, and hits on boxes are then refined from the box's own
 * geometry. `Linecast` runs through `Raycast`, and both shape casts run through `Sweep`.
 */
#include "platform/physics/physics_world.h"

#include "platform/core/log.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace Engine {
using namespace PhysicsDetail;

namespace {

/// A hit this early along the way means that the query began inside or touching the shape.
constexpr float startFraction = 1e-5f;
/// How far a query reaches when it is told to reach for ever.
constexpr float farthest = 1e5f;
/// How far from a box's face a point may lie and still be on it alone, rather than on an edge.
constexpr float faceTolerance = 1e-3f;

// Syncing may be real work, so callers come here only after their cheap refusals.
PhysicsWorld& CaughtUp() {
    PhysicsWorld& world = Runtime::Get<PhysicsWorld>();
    world.Sync();
    return world;
}

// Vectors must be finite throughout, but a number may be +INFINITY: that is how a caller asks for
// an endless distance, which `Reach` then cuts to `farthest`. One error is logged however many
// values are bad.
bool Finite(std::string_view query, std::initializer_list<Vector3> vectors, std::initializer_list<float> numbers) {
    bool finite = true;
    for (const Vector3& vector : vectors)
        finite = finite && Maths::IsFinite(vector);
    for (float number : numbers)
        finite = finite && !std::isnan(number) && number != -INFINITY;
    if (!finite)
        Log::Error("Physics refused a " + std::string(query) + " with a value that is not finite");
    return finite;
}

// Bullet takes two end points rather than a direction and a length, so the reach has to be a
// finite number.
float Reach(float distance) {
    return std::min(distance, farthest);
}

// Decides what a query may meet. `Accepts` can let through a body that has just one part on a
// wanted layer, so a hit counts only once `Part` has returned a collider.
struct Filter {
    LayerMask mask;
    QueryTriggers triggers;

    bool Accepts(const btCollisionObject* object) const {
        if ((static_cast<std::uint32_t>(object->getUserIndex2()) & mask.bits) == 0)
            return false;
        // Triggers are the objects that carry the no-contact-response flag.
        return triggers == QueryTriggers::Collide ||
               (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) == 0;
    }
    Collider* Part(const btCollisionObject* object, int shapeIndex) const {
        // Only for a body does the index name a child shape. For a collider standing alone it may
        // be a triangle of a mesh, so -1 is passed instead.
        const int child = object->getUserIndex() == bodyObject ? shapeIndex : -1;
        Collider* collider = PhysicsWorld::ColliderOf(object, child);
        return collider && mask.Contains(collider->State().layer) ? collider : nullptr;
    }
};

// A null `collider` means that nothing was met. `fraction` is the share of the whole way, from 0
// to 1.
struct Found {
    Collider* collider = nullptr;
    const btCollisionObject* object = nullptr;
    float fraction = 1;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
};

class RayCallback final : public btCollisionWorld::RayResultCallback {
public:
    RayCallback(Filter filter, btVector3 direction) : filter(filter), direction(direction) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    // Bullet calls this for each candidate, in no promised order, and takes the returned fraction
    // as the new limit of its search. Returning the unchanged limit therefore passes over a hit
    // while the search goes on. `startFraction` is a share of the reach: over 100 units it covers
    // the first 0.001.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const int index = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* collider = filter.Part(result.m_collisionObject, index);
        if (!collider)
            return m_closestHitFraction;
        const btVector3 normal =
            normalInWorldSpace ? result.m_hitNormalLocal
                               : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // Beginning inside, or a surface seen from behind: that collider is not in the way.
        if (result.m_hitFraction <= startFraction || normal.dot(direction) > 0)
            return m_closestHitFraction;
        // Of two hits at the same fraction, the first one reported stays.
        if (result.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = result.m_hitFraction;
            m_collisionObject = result.m_collisionObject;
            found = {collider, result.m_collisionObject, result.m_hitFraction, normal.normalized()};
        }
        return m_closestHitFraction;
    }

    Found found;

private:
    Filter filter;
    // Only the sign of its dot product with a normal is used, so it need not have length 1.
    btVector3 direction;
};

class SweepCallback final : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCallback(Filter filter, btVector3 direction) : filter(filter), direction(direction) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    // Follows the ray's scheme, but also keeps the point of contact, which for a shape with volume
    // does not lie on the path of its centre.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const int index = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* collider = filter.Part(result.m_hitCollisionObject, index);
        if (!collider)
            return m_closestHitFraction;
        const btTransform& pose = result.m_hitCollisionObject->getWorldTransform();
        const btVector3 normal =
            normalInWorldSpace ? result.m_hitNormalLocal : pose.getBasis() * result.m_hitNormalLocal;
        // Here a dot product of exactly 0 is refused too. A ball that slides along (1, 0, 0) over
        // a floor with normal (0, 1, 0) is not stopped by that floor; the ray's test would keep
        // such a hit.
        if (result.m_hitFraction <= startFraction || normal.dot(direction) >= 0)
            return m_closestHitFraction;
        if (result.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = result.m_hitFraction;
            found = {collider, result.m_hitCollisionObject, result.m_hitFraction, normal.normalized(),
                     normalInWorldSpace ? result.m_hitPointLocal : pose * result.m_hitPointLocal};
        }
        return m_closestHitFraction;
    }

    Found found;

private:
    Filter filter;
    btVector3 direction;
};

/// A box's half size and pose in the world.
bool BoxFrame(const Collider& collider, Vector3& half, Vector3& position, Quaternion& rotation) {
    const ColliderShape shape = collider.Shape();
    if (shape.kind != ColliderShape::Box)
        return false;
    // A negative size would give a negative half extent and turn the face tests round: a size of
    // (2, -4, 1) at scale 1 gives (1, 2, 0.5).
    half = glm::abs(shape.size) * ShapeScale(collider) * 0.5f;
    ShapePose(collider, position, rotation);
    return true;
}

/// The library's rays meet a box to within its tolerance; a box is simple enough to meet exactly.
void ExactBoxHit(const Collider& collider, Ray ray, RaycastHit& hit) {
    Vector3 half, position;
    Quaternion rotation;
    if (!BoxFrame(collider, half, position, rotation))
        return;
    // In the box's own frame its faces lie square to the axes, so each axis can be treated by
    // itself. The ray's direction must have length 1 for the results to be distances.
    const Quaternion inverse = glm::inverse(rotation);
    const Vector3 origin = inverse * (ray.origin - position);
    const Vector3 direction = inverse * ray.direction;
    // The ray is inside the box while it is between both faces on all three axes: from the latest
    // entry to the earliest exit. `axis` remembers whose face was entered last, which is the face
    // that was hit.
    float enter = -INFINITY, leave = INFINITY;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces there is no crossing to divide for: the ray lies between
        // them all the way or misses the box.
        if (std::abs(direction[i]) < 1e-12f) {
            if (std::abs(origin[i]) > half[i])
                return;
            continue;
        }
        // `copysign` picks the face that the ray reaches first, whichever way it runs. With half
        // size 1, origin -5 and direction 1, near is 4 and far is 6; from 5 with direction -1 the
        // result is the same.
        const float near = (-std::copysign(half[i], direction[i]) - origin[i]) / direction[i];
        const float far = (std::copysign(half[i], direction[i]) - origin[i]) / direction[i];
        if (near > enter) {
            enter = near;
            axis = i;
        }
        leave = std::min(leave, far);
    }
    // Bullet's own result stays as it is when the ray starts inside, misses by this exact measure,
    // or enters more than 0.01 away from the distance that Bullet found.
    if (axis < 0 || enter < 0 || enter > leave || std::abs(enter - hit.distance) > 0.01f)
        return;
    Vector3 normal(0);
    // The normal faces against the ray on the axis entered last.
    normal[axis] = direction[axis] > 0 ? -1.0f : 1.0f;
    hit.distance = enter;
    hit.point = ray.PointAt(enter);
    hit.normal = rotation * normal;
}

/// A sweep that met a box on one face alone has that face's normal.
void ExactBoxNormal(const Collider& collider, RaycastHit& hit) {
    Vector3 half, position;
    Quaternion rotation;
    if (!BoxFrame(collider, half, position, rotation))
        return;
    // Needs `hit.point` to be set already, in world space.
    const Vector3 local = glm::inverse(rotation) * (hit.point - position);
    // With half size 1, a contact at (1, 0.3, 0) lies on one face and gets the normal (1, 0, 0).
    // At (1, 1, 0) it lies on an edge, where the normal depends on the swept shape, so the sweep's
    // own is kept.
    int faces = 0, axis = 0;
    for (int i = 0; i < 3; ++i)
        if (half[i] - std::abs(local[i]) < faceTolerance) {
            ++faces;
            axis = i;
        }
    if (faces != 1)
        return;
    Vector3 normal(0);
    normal[axis] = local[axis] > 0 ? 1.0f : -1.0f;
    hit.normal = rotation * normal;
}

// Fills in what rays and sweeps share. `distance` and `point` are left for the caller, since the
// two derive them differently.
RaycastHit MakeHit(const Found& found) {
    RaycastHit hit;
    hit.collider = found.collider;
    hit.rigidbody = found.collider->AttachedRigidbody();
    hit.object = hit.rigidbody ? Ref<SceneObject>(hit.rigidbody->Owner()) : Ref<SceneObject>(found.collider->Owner());
    hit.normal = FromBullet(found.normal);
    return hit;
}

// The shape is moved without turning, as both ends of the sweep use the same rotation. The callers
// have already refused values that are not finite.
std::optional<RaycastHit> Sweep(const btConvexShape& shape, Quaternion rotation, Vector3 start, Vector3 direction,
                                float maxDistance, LayerMask mask, QueryTriggers triggers) {
    direction = Maths::Normalized(direction);
    maxDistance = Reach(maxDistance);
    if (mask.bits == 0 || direction == Vectors::zero || maxDistance <= 0)
        return std::nullopt;
    btCollisionWorld& world = CaughtUp().World();
    SweepCallback callback({mask, triggers}, ToBullet(direction));
    world.convexSweepTest(&shape, ToBullet(start, rotation), ToBullet(start + direction * maxDistance, rotation),
                          callback);
    if (!callback.found.collider)
        return std::nullopt;
    RaycastHit hit = MakeHit(callback.found);
    // The fraction refers to the way actually swept, so it is multiplied by the shortened
    // distance: 0.25 of 40 is 10.
    hit.distance = callback.found.fraction * maxDistance;
    hit.point = FromBullet(callback.found.point);
    ExactBoxNormal(*callback.found.collider, hit);
    return hit;
}

} // namespace

Vector3 Physics::Gravity() {
    return Runtime::Get<PhysicsWorld>().Gravity();
}

void Physics::SetGravity(Vector3 gravity) {
    Runtime::Get<PhysicsWorld>().SetGravity(gravity);
}

std::optional<RaycastHit> Physics::Raycast(Ray ray, float maxDistance, LayerMask mask, QueryTriggers triggers) {
    if (!Finite("ray", {ray.origin, ray.direction}, {maxDistance}))
        return std::nullopt;
    // Normalising comes first, so that `PointAt` measures in world units and a zero direction
    // shows up in the test below.
    ray.direction = Maths::Normalized(ray.direction);
    maxDistance = Reach(maxDistance);
    if (mask.bits == 0 || ray.direction == Vectors::zero || maxDistance <= 0)
        return std::nullopt;
    btCollisionWorld& world = CaughtUp().World();
    const btVector3 from = ToBullet(ray.origin);
    const btVector3 to = ToBullet(ray.PointAt(maxDistance));
    RayCallback callback({mask, triggers}, to - from);
    world.rayTest(from, to, callback);
    if (!callback.found.collider)
        return std::nullopt;
    RaycastHit hit = MakeHit(callback.found);
    // Set before the refinement, because `ExactBoxHit` compares its own distance with this one.
    hit.distance = callback.found.fraction * maxDistance;
    hit.point = ray.PointAt(hit.distance);
    ExactBoxHit(*callback.found.collider, ray, hit);
    return hit;
}

// Checks its values itself so that the log names a line; `to - from` alone would not tell which
// end was bad. When both ends are equal the direction is zero, and `Raycast` reports no hit.
std::optional<RaycastHit> Physics::Linecast(Vector3 from, Vector3 to, LayerMask mask, QueryTriggers triggers) {
    if (!Finite("line", {from, to}, {}))
        return std::nullopt;
    return Raycast({from, to - from}, glm::distance(from, to), mask, triggers);
}

std::optional<RaycastHit> Physics::SphereCast(Ray ray, float radius, float maxDistance, LayerMask mask,
                                              QueryTriggers triggers) {
    if (!Finite("sphere cast", {ray.origin, ray.direction}, {radius, maxDistance}))
        return std::nullopt;
    // A radius of zero or less is swept as a tiny ball instead of being refused.
    const btSphereShape sphere(std::max(radius, 1e-4f));
    return Sweep(sphere, Maths::identity, ray.origin, ray.direction, maxDistance, mask, triggers);
}

std::optional<RaycastHit> Physics::CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction,
                                               float maxDistance, LayerMask mask, QueryTriggers triggers) {
    if (!Finite("capsule cast", {point1, point2, direction}, {radius, maxDistance}))
        return std::nullopt;
    radius = std::max(radius, 1e-4f);
    const Vector3 axis = point2 - point1;
    const float length = glm::length(axis);
    const Vector3 centre = (point1 + point2) * 0.5f;
    // With the centres together there is no axis to turn towards, and dividing by the length below
    // would fail; the capsule is a ball then anyway.
    if (length < 1e-5f) {
        const btSphereShape sphere(radius);
        return Sweep(sphere, Maths::identity, centre, direction, maxDistance, mask, triggers);
    }
    // Bullet's capsule stands along Y, and its height counts only the distance between the end
    // centres. Points (0, 0, 0) and (0, 2, 0) with radius 0.5 give a height of 2, a full length of
    // 3 and a centre at (0, 1, 0).
    const btCapsuleShape capsule(radius, length);
    return Sweep(capsule, Maths::FromToRotation(Vectors::up, axis / length), centre, direction, maxDistance, mask,
                 triggers);
}

List<Ref<Collider>> Physics::OverlapSphere(Vector3 centre, float radius, LayerMask mask, QueryTriggers triggers) {
    List<Ref<Collider>> result;
    // Unlike the casts, a negative radius yields an empty list here, while zero is raised to a
    // tiny ball.
    if (!Finite("sphere overlap", {centre}, {radius}) || mask.bits == 0 || radius < 0)
        return result;
    btCollisionWorld& world = CaughtUp().World();
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe is never added to the world; it exists only for this one test, so no other query
    // or step can meet it.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(ToBullet(centre, Maths::identity));

    struct Callback final : btCollisionWorld::ContactResultCallback {
        Filter filter;
        const btCollisionObject* probe = nullptr;
        std::vector<Collider*> found;

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        }
        // Runs once per contact point, so one collider may be found several times.
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int index0,
                                 const btCollisionObjectWrapper* wrapper1, int, int index1) override {
            if (point.getDistance() > 0)
                return 0;
            // Bullet may hand over the pair in either order, so the side that is not the probe,
            // and the index belonging to it, must be picked out.
            const bool probeFirst = wrapper0->getCollisionObject() == probe;
            const btCollisionObject* other =
                probeFirst ? wrapper1->getCollisionObject() : wrapper0->getCollisionObject();
            if (Collider* collider = filter.Part(other, probeFirst ? index1 : index0))
                found.push_back(collider);
            return 0;
        }
    } callback;
    callback.filter = {mask, triggers};
    callback.probe = &probe;
    world.contactTest(&probe, callback);
    // Sorting by instance id makes the order repeatable, and it also puts duplicates side by side,
    // which `std::unique` relies on: ids 7, 3, 7 become 3, 7.
    std::sort(callback.found.begin(), callback.found.end(),
              [](const Collider* a, const Collider* b) { return a->InstanceId() < b->InstanceId(); });
    callback.found.erase(std::unique(callback.found.begin(), callback.found.end()), callback.found.end());
    for (Collider* collider : callback.found)
        result.Add(collider);
    return result;
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    Runtime::Get<PhysicsWorld>().SetPairIgnored(a, b, ignore);
}

bool Physics::IsCollisionIgnored(const Collider& a, const Collider& b) {
    return Runtime::Get<PhysicsWorld>().PairIgnored(a, b);
}

void Physics::IgnoreLayerCollision(Layer a, Layer b, bool ignore) {
    // The world stores whether layers collide, the opposite of what is asked here, so the value is
    // negated on the way in and again when it is read back below.
    Runtime::Get<PhysicsWorld>().SetLayersCollide(a, b, !ignore);
}

bool Physics::IsLayerCollisionIgnored(Layer a, Layer b) {
    return !Runtime::Get<PhysicsWorld>().LayersCollide(a, b);
}

} // namespace Engine
