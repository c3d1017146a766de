/*
 * Owns the Box2D world and keeps it and the scene in agreement. Components leave notes through
 * Want, Rebuild, BodiesChanged and Forget; Sync acts on them, building bodies before the colliders
 * that hang on them, and then carries over objects that game code moved. Each physics step runs
 * Sync, the Box2D step, WriteBack to the objects and then the contact reports. Contacts are
 * counted as Box2D begins and ends them but told to listeners only after the step, when it is
 * permitted to change the world. The component states hold bare Box2D pointers, so whatever frees
 * a body or fixture must clear them too.
 */
#include "platform/physics2d/physics2d_world.h"

#include "platform/core/clock.h"
#include "platform/core/log.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace Engine {
namespace Physics2DDetail {
namespace {

// Set at the end of the constructor and cleared at the start of the destructor, so components can
// tell whether there is a world to talk to.
Physics2DWorld* current = nullptr;

/// Velocity and position passes of the solver a step: the library's suggested values.
constexpr int velocityIterations = 8;
constexpr int positionIterations = 3;

b2Vec2 ToBox(Vector2 vector) {
    return {vector.x, vector.y};
}

Vector2 FromBox(const b2Vec2& vector) {
    return {vector.x, vector.y};
}

/// The turn of an object about the world's z axis, in radians.
float AngleOf(const SceneObject& object) {
    // Measures where the object's right axis points in the XY plane, so the result lies between
    // minus pi and pi and a tilt out of the plane does not have to be taken apart.
    const Vector3 right = object.Rotation() * Vectors::right;
    return std::atan2(right.y, right.x);
}

Collider2D* ColliderOf(b2Fixture* fixture) {
    // Reads back the pointer that BuildCollider stored on the fixture.
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

// Box2D may name the two fixtures in either order; sorting by id gives one key. Ids 7 and 3 make
// {3, 7} both ways round.
PairKey KeyOf(const Collider2D& a, const Collider2D& b) {
    return a.InstanceId() < b.InstanceId() ? PairKey{a.InstanceId(), b.InstanceId()}
                                           : PairKey{b.InstanceId(), a.InstanceId()};
}

enum class Happening { Enter, Stay, Exit };

/// Tells the listeners of a collider's object, and of its body's object if that is another, that it met `other`.
void Tell(Happening happening, Collider2D& self, Collider2D& other) {
    // Held as handles, because a listener on the first object may destroy the second before its
    // turn.
    std::vector<Ref<SceneObject>> hearers{Ref<SceneObject>(self.Owner())};
    if (const Ref<Rigidbody2D> body = self.AttachedRigidbody(); body && &body->Owner() != &self.Owner())
        hearers.emplace_back(body->Owner());
    for (const Ref<SceneObject>& object : hearers) {
        if (!object)
            continue;
        // Kept apart first, as a listener may add or take away components.
        std::vector<Shared<Component>> listeners;
        for (const Shared<Component>& component : object->ComponentsUnchecked())
            if (IsKindOf<ICollisionListener2D>(*component))
                listeners.push_back(component);
        const Ref<Collider2D> otherHandle(other);
        for (const Shared<Component>& component : listeners) {
            auto* listener = dynamic_cast<ICollisionListener2D*>(component.Get());
            // Asked again before each call, since an earlier listener may have switched this one
            // off or destroyed the other collider.
            if (!listener || !component->IsActiveAndEnabled() || !otherHandle)
                continue;
            Guarded(component.Get(), [&] {
                switch (happening) {
                case Happening::Enter:
                    return listener->OnCollisionEnter2D(other);
                case Happening::Stay:
                    return listener->OnCollisionStay2D(other);
                case Happening::Exit:
                    return listener->OnCollisionExit2D(other);
                }
            });
        }
    }
}

void TellBoth(Happening happening, const Ref<Collider2D>& a, const Ref<Collider2D>& b) {
    if (a && b)
        Tell(happening, *a, *b);
    // Tested a second time because the listeners of the first side may have destroyed either
    // collider.
    if (a && b)
        Tell(happening, *b, *a);
}

} // namespace

// Passes Box2D's contact calls on to the world. They come during a step, and an end also comes
// when a touching fixture is destroyed outside one.
class Physics2DWorld::ContactListener final : public b2ContactListener {
public:
    explicit ContactListener(Physics2DWorld& world) : world(world) {}
    void BeginContact(b2Contact* contact) override { world.Began(contact->GetFixtureA(), contact->GetFixtureB()); }
    void EndContact(b2Contact* contact) override { world.Ended(contact->GetFixtureA(), contact->GetFixtureB()); }

private:
    Physics2DWorld& world;
};

Physics2DWorld::Physics2DWorld()
    : listener(std::make_unique<ContactListener>(*this)), world(std::make_unique<b2World>(b2Vec2(0, -9.81f))) {
    // Settings that fail to load are logged and the gravity member keeps its own value, so the
    // world still starts.
    try {
        if (const Ref<Physics2DSettings> settings = Project::Settings<Physics2DSettings>())
            gravity = settings->gravity;
    } catch (...) {
        Log::CurrentException(nullptr);
    }
    world->SetGravity(ToBox(gravity));
    world->SetContactListener(listener.get());
    current = this;
}

Physics2DWorld::~Physics2DWorld() {
    // Comes first, so components destroyed or disabled from here on find no world and do not call
    // into it.
    current = nullptr;
    // The library's world frees its bodies with it; what the components hold of them goes first.
    world->SetContactListener(nullptr);
    for (Collider2DState* state : colliders) {
        state->fixtures.clear();
        state->body = nullptr;
        state->owner = nullptr;
    }
    for (Body2DState* state : bodies)
        state->body = nullptr;
}

Physics2DWorld* Physics2DWorld::Current() {
    return current;
}

void Physics2DWorld::Step(Phase phase) {
    switch (phase) {
    case Phase::Physics:
        // The pairs are looked at too: after the last collider is gone, its partings still wait to
        // be told.
        if (bodies.empty() && colliders.empty() && touching.empty() && parted.empty())
            return;
        // The order matters. Sync gives Box2D the scene as game code left it, and WriteBack comes
        // before the reports so that listeners see the objects in their new places.
        Sync();
        inStep = true;
        world->Step(Time::fixedDeltaTime, velocityIterations, positionIterations);
        inStep = false;
        WriteBack();
        ReportContacts();
        break;
    case Phase::Exit:
        // From here on ReportContacts tells nothing.
        exiting = true;
        break;
    case Phase::Release:
        touching.clear();
        parted.clear();
        break;
    default:
        break;
    }
}

void Physics2DWorld::SetGravity(Vector2 value) {
    if (!Finite(value)) {
        Log::Error("2D physics refused a gravity that is not finite: " + ToString(value));
        return;
    }
    gravity = value;
    world->SetGravity(ToBox(value));
    // Sleeping bodies are left out of the simulation and would not feel the new gravity.
    for (Body2DState* state : bodies)
        if (state->body)
            state->body->SetAwake(true);
}

// Notes.

void Physics2DWorld::Want(Rigidbody2D& body, bool wanted) {
    Body2DState& state = body.State();
    state.rigidbody = &body;
    // Stays in the set while switched off, until Forget takes it out, so the state must outlive
    // its entry here.
    bodies.insert(&state);
    if (state.wanted == wanted)
        return;
    state.wanted = wanted;
    // Removal happens at once, while creation waits for Sync. The velocity is saved first so that
    // the body resumes with it when it is switched on again.
    if (!wanted && state.body) {
        state.velocity = FromBox(state.body->GetLinearVelocity());
        DestroyBody(state);
    }
    // Colliders on or below the object may now belong to another body, or to none.
    BodiesChanged();
}

void Physics2DWorld::Want(Collider2D& collider, bool wanted) {
    Collider2DState& state = collider.State();
    state.collider = &collider;
    colliders.insert(&state);
    if (state.wanted == wanted)
        return;
    state.wanted = wanted;
    // Unlike a body, a collider switched off keeps its fixtures until the next Sync destroys them
    // and, as it is no longer wanted, builds none.
    Rebuild(collider);
}

void Physics2DWorld::Rebuild(Collider2D& collider) {
    collider.State().dirty = true;
    anyDirty = true;
}

// Marks each known collider instead of working out which ones hang below the changed body. Many
// bodies changing before one Sync still cost a single rebuild.
void Physics2DWorld::BodiesChanged() {
    for (Collider2DState* state : colliders)
        state->dirty = true;
    anyDirty = true;
}

void Physics2DWorld::Forget(Body2DState& state) {
    // The body goes while the state is still whole, as DestroyBody reads it to find the colliders
    // it owns.
    if (state.body)
        DestroyBody(state);
    if (bodies.erase(&state) != 0)
        BodiesChanged();
}

void Physics2DWorld::Forget(Collider2DState& state) {
    // Done at once and not left to Sync, because the collider is on its way out and the fixtures
    // point to it.
    DestroyFixture(state);
    colliders.erase(&state);
}

// Building.

void Physics2DWorld::CreateBody(Body2DState& state) {
    Rigidbody2D& rigidbody = *state.rigidbody;
    const SceneObject& object = rigidbody.Owner();
    b2BodyDef definition;
    definition.type = rigidbody.IsKinematic() ? b2_kinematicBody : b2_dynamicBody;
    // Recorded as already written, so the comparison later in the same Sync does not take the
    // starting pose for a move.
    state.writtenPosition = object.Position();
    state.writtenAngle = AngleOf(object);
    definition.position = b2Vec2(state.writtenPosition.x, state.writtenPosition.y);
    definition.angle = state.writtenAngle;
    definition.gravityScale = rigidbody.GravityScale();
    definition.linearDamping = rigidbody.LinearDrag();
    definition.fixedRotation = rigidbody.FreezeRotation();
    // Holds what was set or saved while there was no Box2D body.
    definition.linearVelocity = ToBox(state.velocity);
    state.body = world->CreateBody(&definition);
    // Gives the body its mass before it has shapes; each collider built on it later fits the mass
    // again.
    FitMass(state);
    if (state.pendingForce != Vector2(0)) {
        state.body->ApplyForceToCenter(ToBox(state.pendingForce), true);
        // Emptied so that the force is not applied once more when the body is next created.
        state.pendingForce = Vector2(0);
    }
}

void Physics2DWorld::DestroyBody(Body2DState& state) {
    // Box2D frees a body's fixtures along with it, so the colliders let go of theirs first or they
    // would keep dead pointers. Marked dirty, they find another body or become static in the next
    // Sync.
    for (Collider2DState* collider : colliders)
        if (collider->owner == &state) {
            DestroyFixture(*collider);
            collider->dirty = true;
            anyDirty = true;
        }
    world->DestroyBody(state.body);
    state.body = nullptr;
}

void Physics2DWorld::DestroyFixture(Collider2DState& state) {
    if (!state.fixtures.empty() && state.body) {
        // Its touching pairs end here, reported after the next step.
        if (state.owner)
            for (b2Fixture* fixture : state.fixtures)
                state.body->DestroyFixture(fixture);
        else
            world->DestroyBody(state.body);
    }
    // Read before the fields are cleared. An owner that loses fixtures must have its mass fitted
    // again, because Box2D recomputes it from the remaining shapes.
    Body2DState* owner = state.fixtures.empty() ? nullptr : state.owner;
    state.fixtures.clear();
    state.body = nullptr;
    state.owner = nullptr;
    if (owner)
        FitMass(*owner);
}

void Physics2DWorld::BuildCollider(Collider2DState& state) {
    Collider2D& collider = *state.collider;
    SceneObject& object = collider.Owner();
    const Ref<Rigidbody2D> rigidbody = collider.AttachedRigidbody();
    Body2DState* owner = rigidbody ? &rigidbody->State() : nullptr;
    // The owner's body is not built yet. The collider stays without fixtures until the body's
    // creation marks the colliders dirty again.
    if (owner && !owner->body)
        return;
    b2Body* body = owner ? owner->body : nullptr;
    if (!body) {
        b2BodyDef definition;
        definition.type = b2_staticBody;
        // Kept for Sync, which compares it with the object's pose to see whether a static collider
        // was moved.
        state.builtPosition = object.Position();
        state.builtAngle = AngleOf(object);
        definition.position = b2Vec2(state.builtPosition.x, state.builtPosition.y);
        definition.angle = state.builtAngle;
        body = world->CreateBody(&definition);
    }
    state.builtScale = object.WorldScale();
    // The outline in the body's frame: through the world, so that a collider below its body, turned or scaled, sits
    // where it is drawn.
    const auto local = [&](Vector2 point) {
        // For a body at x = 1 and a collider object at x = 3, neither turned nor scaled, the
        // outline point 0.5 is at 3.5 in the world and 2.5 in the body.
        const Vector3 world = object.TransformPoint(Vector3(point + collider.Offset(), 0));
        return body->GetLocalPoint(b2Vec2(world.x, world.y));
    };
    b2FixtureDef definition;
    // The value itself has no effect on the body's mass, as FitMass scales to the component's. It
    // must be above 0 for the shapes to set the centre and the spread of the mass.
    definition.density = 1;
    definition.userData.pointer = reinterpret_cast<std::uintptr_t>(&collider);
    if (const auto* boxCollider = dynamic_cast<const BoxCollider2D*>(&collider)) {
        const Vector2 half = boxCollider->Size() * 0.5f;
        const b2Vec2 corners[4] = {local({-half.x, -half.y}), local({half.x, -half.y}), local({half.x, half.y}),
                                   local({-half.x, half.y})};
        b2PolygonShape box;
        // Box2D works out the hull of the corners itself, so a negative scale that reverses their
        // order does no harm.
        box.Set(corners, 4);
        // The shape can live on the stack because CreateFixture makes its own copy.
        definition.shape = &box;
        state.fixtures.push_back(body->CreateFixture(&definition));
    } else if (const auto* edge = dynamic_cast<const EdgeCollider2D*>(&collider)) {
        const List<Vector2>& points = edge->Points();
        // Each pair of neighbours becomes one fixture, so four points make three. All carry the
        // same collider, and Began counts them as pieces of one contact.
        for (int i = 1; i < points.Count(); ++i) {
            b2EdgeShape segment;
            segment.SetTwoSided(local(points[i - 1]), local(points[i]));
            definition.shape = &segment;
            state.fixtures.push_back(body->CreateFixture(&definition));
        }
    }
    // Nothing was built, so a static body made above would be left in the world with no state
    // pointing to it.
    if (state.fixtures.empty()) {
        if (!owner)
            world->DestroyBody(body);
        return;
    }
    state.body = body;
    state.owner = owner;
    if (owner)
        FitMass(*owner);
}

// Gives the body the component's mass in place of the one Box2D derives from its shapes. Needed
// after any change to the fixtures, since that makes Box2D compute the mass anew. Box2D gives mass
// only to dynamic bodies, so others are left alone.
void Physics2DWorld::FitMass(Body2DState& state) {
    if (!state.body || state.body->GetType() != b2_dynamicBody)
        return;
    b2MassData mass;
    // Starts again from the shapes, so that calling this repeatedly does not scale a mass that was
    // already scaled.
    state.body->ResetMassData();
    state.body->GetMassData(&mass);
    const float wanted = state.rigidbody->Mass();
    // The turning inertia grows with the mass and the centre stays: shapes of mass 2 and inertia
    // 0.5 on a body of mass 4 get inertia 1. Edges have no mass in Box2D, so a body with only
    // edges takes the other branch.
    if (mass.mass > 0) {
        mass.I *= wanted / mass.mass;
    } else {
        // The library leaves a body without shapes massless, so that gravity and impulses would no longer move it: it
        // keeps its own mass, as a small ball would have it, while its colliders are off.
        mass.center = b2Vec2(0, 0);
        mass.I = wanted * 0.01f;
    }
    mass.mass = wanted;
    state.body->SetMassData(&mass);
}

void Physics2DWorld::Sync() {
    // Bodies come before colliders, because BuildCollider skips a collider whose owner has no
    // Box2D body yet.
    for (Body2DState* state : bodies)
        if (state->wanted && !state->body) {
            CreateBody(*state);
            BodiesChanged();
        }
    if (anyDirty) {
        anyDirty = false;
        for (Collider2DState* state : colliders) {
            if (!state->dirty)
                continue;
            state->dirty = false;
            // The old fixtures always go first, also for a collider that is no longer wanted and
            // gets no new ones.
            DestroyFixture(*state);
            if (state->wanted)
                BuildCollider(*state);
        }
    }
    // What game code moved since the last step: a body follows its object, carried by what it hangs below.
    for (Body2DState* state : bodies) {
        if (!state->body)
            continue;
        const SceneObject& object = state->rigidbody->Owner();
        const Vector3 position = object.Position();
        // With rotation frozen the angle is made equal to the written one, so a turned object
        // never counts as moved.
        const float angle = state->rigidbody->FreezeRotation() ? state->writtenAngle : AngleOf(object);
        // Exact comparison works because WriteBack stored the pose as read back from the object,
        // so rounding in the object does not look like a move.
        if (position.x != state->writtenPosition.x || position.y != state->writtenPosition.y ||
            angle != state->writtenAngle) {
            state->body->SetTransform(b2Vec2(position.x, position.y), angle);
            // Moving a body does not wake it in Box2D, and a sleeping one would stay hanging in
            // its new place.
            state->body->SetAwake(true);
            state->writtenPosition = position;
            state->writtenAngle = angle;
        }
    }
    for (Collider2DState* state : colliders) {
        // Colliders with an owner move along with its body, dealt with above.
        if (state->fixtures.empty() || state->owner)
            continue;
        const SceneObject& object = state->collider->Owner();
        // The scale is worked into the outline, so a new one needs new fixtures. Building also
        // records the current pose, so nothing is left to compare.
        if (object.WorldScale() != state->builtScale) {
            DestroyFixture(*state);
            BuildCollider(*state);
            continue;
        }
        const Vector3 position = object.Position();
        const float angle = AngleOf(object);
        if (position.x != state->builtPosition.x || position.y != state->builtPosition.y ||
            angle != state->builtAngle) {
            state->body->SetTransform(b2Vec2(position.x, position.y), angle);
            state->builtPosition = position;
            state->builtAngle = angle;
        }
    }
}

void Physics2DWorld::WriteBack() {
    for (Body2DState* state : bodies) {
        // A sleeping body has not moved, so its object needs no update.
        if (!state->body || !state->body->IsAwake())
            continue;
        SceneObject& object = state->rigidbody->Owner();
        const b2Vec2 position = state->body->GetPosition();
        if (position.x != state->writtenPosition.x || position.y != state->writtenPosition.y)
            object.SetPosition(Vector3(position.x, position.y, object.Position().z));
        if (!state->rigidbody->FreezeRotation() && state->body->GetAngle() != state->writtenAngle)
            object.SetRotation(glm::angleAxis(state->body->GetAngle(), Vectors::forward) *
                               glm::angleAxis(-AngleOf(object), Vectors::forward) * object.Rotation());
        // Read back, as the object keeps it, so that only a move by someone else differs next time.
        state->writtenPosition = object.Position();
        state->writtenAngle = state->rigidbody->FreezeRotation() ? state->writtenAngle : AngleOf(object);
    }
}

// Contacts.

void Physics2DWorld::Began(b2Fixture* a, b2Fixture* b) {
    Collider2D* first = ColliderOf(a);
    Collider2D* second = ColliderOf(b);
    if (!first || !second || first == second)
        return;
    Touch2D& touch = touching[KeyOf(*first, *second)];
    // Two colliders may touch through several fixtures. A box resting across two segments of an
    // edge counts 2; leaving one segment makes it 1 and the pair still touches, and only at 0 has
    // it parted. The first piece alone marks the pair as newly met.
    if (touch.pieces++ == 0) {
        touch.a = first;
        touch.b = second;
        touch.entered = true;
    }
}

void Physics2DWorld::Ended(b2Fixture* a, b2Fixture* b) {
    Collider2D* first = ColliderOf(a);
    Collider2D* second = ColliderOf(b);
    if (!first || !second || first == second)
        return;
    const auto found = touching.find(KeyOf(*first, *second));
    if (found == touching.end() || --found->second.pieces > 0)
        return;
    // A pair that met and parted within one step is still told of both.
    parted.push_back({found->second.a, found->second.b, found->second.entered});
    touching.erase(found);
}

void Physics2DWorld::ReportContacts() {
    if (exiting)
        return;
    // Kept apart first: a listener may switch colliders off, or destroy them, which ends pairs at once.
    struct Report {
        Happening happening;
        Ref<Collider2D> a;
        Ref<Collider2D> b;
    };
    std::vector<Report> reports;
    // Takes the list and leaves it empty, so partings that listeners cause below wait for the next
    // step. Partings are told before the pairs that touch now.
    for (const Parting& parting : std::exchange(parted, {})) {
        if (parting.unheard)
            reports.push_back({Happening::Enter, parting.a, parting.b});
        reports.push_back({Happening::Exit, parting.a, parting.b});
    }
    for (auto& [key, touch] : touching)
        reports.push_back({std::exchange(touch.entered, false) ? Happening::Enter : Happening::Stay, touch.a, touch.b});
    for (const Report& report : reports)
        TellBoth(report.happening, report.a, report.b);
}

} // namespace Physics2DDetail
} // namespace Engine
