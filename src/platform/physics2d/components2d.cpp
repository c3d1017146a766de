/*
 * Connects the 2D body and collider components, and the 2D queries, to the Box2D world. Components
 * mostly leave notes with Physics2DWorld, such as wanted, dirty or gone, and its Sync turns these
 * into Box2D bodies and fixtures before a step or a query. A body's state keeps velocity and force
 * for the time when no Box2D body exists. Colliders find their body by walking up the scene tree,
 * so a change of tree or of bodies makes them be built again.
 */
#include "platform/physics2d/physics2d_world.h"

#include "platform/core/log.h"

#include <box2d/box2d.h>

namespace Engine {
using namespace Physics2DDetail;

namespace {

/// The library's body, once the world has caught up; null for one that is not in the world.
b2Body* Live(const Rigidbody2D& body) {
    // Sync creates the bodies that are wanted but not yet built, so a body enabled a moment ago
    // already has its Box2D body here.
    if (Physics2DWorld* world = Physics2DWorld::Current())
        world->Sync();
    return body.State().body;
}

bool Refuse(const Component& component, std::string_view what, bool finite) {
    if (!finite)
        Log::Error(component.Owner().Path() + ": refused a " + std::string(what) + " that is not finite");
    return !finite;
}

} // namespace

// Rigid bodies.

Rigidbody2D::Rigidbody2D() : state(std::make_unique<Body2DState>()) {
    // The world works from states, so each needs the way back to its component.
    state->rigidbody = this;
}

Rigidbody2D::~Rigidbody2D() {
    // Takes the state out of the world's set before the state is freed with this object.
    if (Physics2DWorld* world = Physics2DWorld::Current())
        world->Forget(*state);
}

std::string Rigidbody2D::Validate() const {
    if (mass <= 0)
        return "a 2D body's mass must be above 0";
    if (linearDrag < 0)
        return "a 2D body's drag cannot be negative";
    return "";
}

void Rigidbody2D::OnEnable() {
    Runtime::Get<Physics2DWorld>().Want(*this, true);
}

void Rigidbody2D::OnDisable() {
    if (Physics2DWorld* world = Physics2DWorld::Current())
        world->Want(*this, false);
}

void Rigidbody2D::OnTreeChanged() {
    // A body that moved in the tree may become, or stop being, the nearest one for colliders below
    // it, so they must look for their owner again.
    if (Physics2DWorld* world = Physics2DWorld::Current())
        world->BodiesChanged();
}

void Rigidbody2D::SetKinematic(bool value) {
    isKinematic = value;
    if (b2Body* body = state->body) {
        // Changes the body in place, so its velocity and its object's pose carry on. Before the
        // body is built the field is enough, as CreateBody reads it.
        body->SetType(value ? b2_kinematicBody : b2_dynamicBody);
        body->SetAwake(true);
        // On becoming dynamic, Box2D works the mass out from the shapes again. Building the
        // colliders anew ends in FitMass, which puts the component's own mass back; a kinematic
        // body has no use for one.
        if (!value)
            if (Physics2DWorld* world = Physics2DWorld::Current())
                world->BodiesChanged();
    }
}

void Rigidbody2D::SetGravityScale(float value) {
    if (Refuse(*this, "gravity scale", std::isfinite(value)))
        return;
    gravityScale = value;
    if (b2Body* body = state->body) {
        body->SetGravityScale(value);
        // Gravity does not act on a sleeping body, so it would hang where it is until something
        // else woke it.
        body->SetAwake(true);
    }
}

Vector2 Rigidbody2D::Velocity() const {
    // Reads without a sync. A body not built yet answers with the stored velocity, which is also
    // what CreateBody will start it with.
    if (const b2Body* body = state->body)
        return {body->GetLinearVelocity().x, body->GetLinearVelocity().y};
    return state->velocity;
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
    if (Refuse(*this, "velocity", Finite(velocity)))
        return;
    // Stored before Live, so a body that the sync creates already starts with it, and a
    // switched-off body keeps it for later.
    state->velocity = velocity;
    if (b2Body* body = Live(*this)) {
        body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
        // Stopping a body is no reason to wake it.
        if (velocity != Vector2(0))
            body->SetAwake(true);
    }
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode mode) {
    if (Refuse(*this, "force", Finite(force)))
        return;
    // The mass-free modes are the others times the mass.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange)
        force *= mass;
    b2Body* body = Live(*this);
    // An impulse acts at once, so without a body it goes straight into the stored velocity. A
    // force needs a step to act over, so it waits in pendingForce until CreateBody applies it.
    if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange) {
        if (body)
            body->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
        else
            state->velocity += force / mass;
        return;
    }
    if (body)
        body->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
    else
        state->pendingForce += force;
}

// Colliders.

Collider2D::Collider2D() : state(std::make_unique<Collider2DState>()) {
    // The fixtures will carry a pointer to this collider, so the collider must not move in memory
    // while it is in the world.
    state->collider = this;
}

Collider2D::~Collider2D() {
    // The fixtures hold a bare pointer to this collider, so they have to go before it does.
    if (Physics2DWorld* world = Physics2DWorld::Current())
        world->Forget(*state);
}

Ref<Rigidbody2D> Collider2D::AttachedRigidbody() const {
    // Starts at the collider's own object, so a body there wins over one further up. Bodies that
    // are switched off are passed over: with a disabled one here and an active one on the parent,
    // the parent's is returned.
    for (const SceneObject* object = &Owner(); object; object = object->Parent().Get())
        for (const Shared<Component>& component : object->ComponentsUnchecked())
            if (auto* body = dynamic_cast<Rigidbody2D*>(component.Get()); body && body->IsActiveAndEnabled())
                return body;
    return nullptr;
}

void Collider2D::OnEnable() {
    Runtime::Get<Physics2DWorld>().Want(*this, true);
}

void Collider2D::OnDisable() {
    if (Physics2DWorld* world = Physics2DWorld::Current())
        world->Want(*this, false);
}

void Collider2D::OnTreeChanged() {
    // A new place in the tree can mean another body, and the outline is stored in that body's
    // frame.
    ShapeChanged();
}

// Only marks the collider; the fixtures are replaced in the next Sync, so several changes in a row
// cost one rebuild.
void Collider2D::ShapeChanged() {
    if (Physics2DWorld* world = Physics2DWorld::Current())
        world->Rebuild(*this);
}

void Collider2D::SetOffset(Vector2 value) {
    if (Refuse(*this, "collider offset", Finite(value)))
        return;
    offset = value;
    ShapeChanged();
}

void BoxCollider2D::SetSize(Vector2 value) {
    // Throws before anything is stored, so a refused size leaves the old shape in force.
    if (!Finite(value) || value.x <= 0 || value.y <= 0)
        throw std::invalid_argument("A 2D box's size must be above 0 both ways: " + ToString(value));
    size = value;
    ShapeChanged();
}

std::string BoxCollider2D::Validate() const {
    // Written as a test for good values, so that a NaN, which fails each comparison, is reported
    // too.
    return size.x > 0 && size.y > 0 ? "" : "a 2D box's size must be above 0 both ways";
}

namespace {

std::string PointsProblem(const List<Vector2>& points) {
    if (points.Count() < 2)
        return "an edge needs two points or more";
    // Only neighbours are compared, so an outline may come back to its first point. Two neighbours
    // 0.004 apart count as one place.
    for (int i = 1; i < points.Count(); ++i)
        if (glm::distance(points[i - 1], points[i]) < 0.005f)
            return "an edge's points " + std::to_string(i - 1) + " and " + std::to_string(i) + " lie at one place";
    return "";
}

} // namespace

void EdgeCollider2D::SetPoints(List<Vector2> value) {
    // Checked before the move, so the old points survive a refusal.
    if (std::string problem = PointsProblem(value); !problem.empty())
        throw std::invalid_argument("EdgeCollider2D: " + problem);
    points = std::move(value);
    ShapeChanged();
}

std::string EdgeCollider2D::Validate() const {
    return PointsProblem(points);
}

// Queries.

Vector2 Physics2D::Gravity() {
    if (Physics2DWorld* world = Physics2DWorld::Current())
        return world->Gravity();
    return Runtime::Get<Physics2DWorld>().Gravity();
}

void Physics2D::SetGravity(Vector2 gravity) {
    Runtime::Get<Physics2DWorld>().SetGravity(gravity);
}

std::optional<RaycastHit2D> Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask) {
    if (!Finite(origin) || !Finite(direction) || !std::isfinite(distance)) {
        Log::Error("A 2D ray refused a value that is not finite");
        return std::nullopt;
    }
    const float length = glm::length(direction);
    // Also keeps the division by the length below from dividing by zero.
    if (length <= 0 || distance <= 0 || mask.bits == 0)
        return std::nullopt;
    Physics2DWorld& world = Runtime::Get<Physics2DWorld>();
    // Colliders made, moved or changed since the last step are not in Box2D until this runs.
    world.Sync();
    // The direction needs no unit length: (0, 3) with a distance of 10 ends 10 above the origin.
    const Vector2 end = origin + direction / length * distance;

    // Box2D reports fixtures in no set order. Since each accepted hit shortens the ray, a later
    // report is nearer, and the last one stored is the nearest.
    class Closest final : public b2RayCastCallback {
    public:
        Closest(LayerMask mask, b2Vec2 origin) : mask(mask), origin(origin) {}
        float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
            auto* collider = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
            // -1 leaves the fixture out; the fraction clips the ray to the nearest so far.
            if (!collider || !mask.Contains(collider->Owner().GetLayer()) || fixture->TestPoint(origin))
                return -1;
            hit = collider;
            hitPoint = point;
            hitNormal = normal;
            hitFraction = fraction;
            return fraction;
        }

        LayerMask mask;
        b2Vec2 origin;
        Collider2D* hit = nullptr;
        b2Vec2 hitPoint{};
        b2Vec2 hitNormal{};
        float hitFraction = 1;
    };
    Closest callback(mask, b2Vec2(origin.x, origin.y));
    world.World().RayCast(&callback, b2Vec2(origin.x, origin.y), b2Vec2(end.x, end.y));
    if (!callback.hit)
        return std::nullopt;
    RaycastHit2D hit;
    hit.point = {callback.hitPoint.x, callback.hitPoint.y};
    hit.normal = {callback.hitNormal.x, callback.hitNormal.y};
    // The fraction is of the whole ray, whose length is the distance: 0.25 of 10 is 2.5.
    hit.distance = callback.hitFraction * distance;
    hit.collider = callback.hit;
    hit.rigidbody = callback.hit->AttachedRigidbody();
    hit.object = hit.rigidbody ? Ref<SceneObject>(hit.rigidbody->Owner()) : Ref<SceneObject>(callback.hit->Owner());
    return hit;
}

} // namespace Engine
