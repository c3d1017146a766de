#include "platform/physics/physics_world.h"

#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/scene/component_index.h"

#include <btBulletDynamicsCommon.h>

namespace Engine::PhysicsDetail {
namespace {

/// Solid contacts count from a little before the shapes touch, as resting ones hover there.
constexpr float touchDistance = 0.01f;

enum class Happening { Enter, Stay, Exit };

struct PendingEvent {
    Happening happening;
    PairKey key;
};

bool IsTrigger(const btCollisionObject* object) {
    return (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

bool IsDynamicBody(const btCollisionObject* object) {
    return object->getUserIndex() == bodyObject && !object->isStaticOrKinematicObject();
}

Vector3 VelocityOf(const Collider& collider) {
    if (const auto* controller = dynamic_cast<const CharacterController*>(&collider))
        return controller->Velocity();
    if (const Ref<Rigidbody> body = collider.AttachedRigidbody()) {
        const BodyState& state = body->State();
        if (state.inWorld)
            return body->IsKinematic() ? FromBullet(state.body->getLinearVelocity()) : state.velocityBeforeStep;
    }
    return Vectors::zero;
}

/// The objects whose components hear of a collider's contacts: its own, and its body's if that is another.
std::vector<Ref<SceneObject>> HearersOf(const Collider& collider) {
    std::vector<Ref<SceneObject>> hearers{Ref<SceneObject>(collider.Owner())};
    if (const Ref<Rigidbody> body = collider.AttachedRigidbody(); body && &body->Owner() != &collider.Owner())
        hearers.emplace_back(body->Owner());
    return hearers;
}

template <class Listener, class Call>
void TellListeners(const Collider& collider, const Call& call) {
    for (const Ref<SceneObject>& object : HearersOf(collider)) {
        if (!object)
            continue;
        // Kept apart first, as a listener may add or take away components.
        std::vector<Shared<Component>> listeners;
        for (const Shared<Component>& component : object->ComponentsUnchecked())
            if (IsKindOf<Listener>(*component))
                listeners.push_back(component);
        for (const Shared<Component>& component : listeners)
            if (auto* listener = dynamic_cast<Listener*>(component.Get()); listener && component->IsActiveAndEnabled())
                Guarded(component.Get(), [&] { call(*listener); });
    }
}

void TellTrigger(Happening happening, Collider& self, Collider& other) {
    TellListeners<ITriggerListener>(self, [&](ITriggerListener& listener) {
        switch (happening) {
        case Happening::Enter:
            return listener.OnTriggerEnter(other);
        case Happening::Stay:
            return listener.OnTriggerStay(other);
        case Happening::Exit:
            return listener.OnTriggerExit(other);
        }
    });
    Event<Ref<Collider>>& event = happening == Happening::Enter  ? self.OnTriggerEnter
                                  : happening == Happening::Stay ? self.OnTriggerStay
                                                                 : self.OnTriggerExit;
    Guarded(&self, [&] { event(Ref<Collider>(other)); });
}

Collision ViewOf(Collider& self, Collider& other, const std::vector<ContactPoint>& points, bool selfIsFirst) {
    Collision collision;
    collision.thisCollider = self;
    collision.collider = other;
    collision.rigidbody = other.AttachedRigidbody();
    collision.object =
        collision.rigidbody ? Ref<SceneObject>(collision.rigidbody->Owner()) : Ref<SceneObject>(other.Owner());
    collision.relativeVelocity = VelocityOf(other) - VelocityOf(self);
    const float sign = selfIsFirst ? 1.0f : -1.0f;
    for (const ContactPoint& point : points) {
        collision.contacts.Add({point.point, point.normal * sign, point.separation});
        collision.impulse += point.impulse * sign;
    }
    return collision;
}

void TellCollision(Happening happening, Collider& self, const Collision& collision) {
    TellListeners<ICollisionListener>(self, [&](ICollisionListener& listener) {
        switch (happening) {
        case Happening::Enter:
            return listener.OnCollisionEnter(collision);
        case Happening::Stay:
            return listener.OnCollisionStay(collision);
        case Happening::Exit:
            return listener.OnCollisionExit(collision);
        }
    });
    const auto pick = [happening](auto& owner) -> Event<Collision>& {
        return happening == Happening::Enter  ? owner.OnCollisionEnter
               : happening == Happening::Stay ? owner.OnCollisionStay
                                              : owner.OnCollisionExit;
    };
    Guarded(&self, [&] { pick(self)(collision); });
    if (const Ref<Rigidbody> body = self.AttachedRigidbody())
        Guarded(body.Get(), [&] { pick (*body)(collision); });
}

/// A volume hears before what passes through it; of two volumes, the one that stands still.
bool HearsFirst(const Collider& a, const Collider& b) {
    const auto rank = [](const Collider& collider) {
        return (collider.IsTrigger() ? 2 : 0) + (collider.AttachedRigidbody() ? 0 : 1);
    };
    return rank(a) >= rank(b);
}

void Deliver(Happening happening, const PairRecord& pair, const std::vector<ContactPoint>& points) {
    const Ref<Collider> a = pair.a;
    const Ref<Collider> b = pair.b;
    if (!a || !b)
        return;
    if (pair.trigger) {
        if (HearsFirst(*a, *b)) {
            TellTrigger(happening, *a, *b);
            if (b && a)
                TellTrigger(happening, *b, *a);
        } else {
            TellTrigger(happening, *b, *a);
            if (b && a)
                TellTrigger(happening, *a, *b);
        }
        return;
    }
    const Collision forA = ViewOf(*a, *b, points, true);
    const Collision forB = ViewOf(*b, *a, points, false);
    TellCollision(happening, *a, forA);
    if (a && b)
        TellCollision(happening, *b, forB);
}

template <class Listener>
bool AnyListenerOn(const Collider& collider) {
    for (const Ref<SceneObject>& object : HearersOf(collider))
        if (object)
            for (const Shared<Component>& component : object->ComponentsUnchecked())
                if (IsKindOf<Listener>(*component))
                    return true;
    return false;
}

/// Whether anything hears that a pair stays in touch. Most pairs that stay are scenery or volumes that nobody asks
/// about, and finding their listeners at every step was most of the step's cost. They are looked for again when a
/// component has been added anywhere, or when a body or collider moves in the tree or is switched, which changes the
/// body generation.
bool StayIsHeard(Touch& touch) {
    Collider& a = *touch.pair.a;
    Collider& b = *touch.pair.b;
    const std::uint64_t components = Detail::ComponentIndex::Additions();
    if (touch.listenersAsOfComponents != components || touch.listenersAsOfBodies != bodyGeneration) {
        touch.listenersAsOfComponents = components;
        touch.listenersAsOfBodies = bodyGeneration;
        touch.listened = touch.pair.trigger
                             ? AnyListenerOn<ITriggerListener>(a) || AnyListenerOn<ITriggerListener>(b)
                             : AnyListenerOn<ICollisionListener>(a) || AnyListenerOn<ICollisionListener>(b);
    }
    if (touch.listened)
        return true;
    if (touch.pair.trigger)
        return a.OnTriggerStay.ListenerCount() > 0 || b.OnTriggerStay.ListenerCount() > 0;
    const auto subscribed = [](const Collider& collider) {
        if (collider.OnCollisionStay.ListenerCount() > 0)
            return true;
        const Ref<Rigidbody> body = collider.AttachedRigidbody();
        return body && body->OnCollisionStay.ListenerCount() > 0;
    };
    return subscribed(a) || subscribed(b);
}

/// The closest solid thing that a swept body meets while moving into it, leaving aside itself and what it does not
/// pair with.
class SweepHit final : public btCollisionWorld::ClosestConvexResultCallback {
public:
    SweepHit(btCollisionObject& self, btOverlappingPairCache& pairs, const btVector3& from, const btVector3& to,
             btScalar deepest)
        : ClosestConvexResultCallback(from, to), self(self), pairs(pairs), motion(to - from), deepest(deepest) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return other != &self && other->hasContactResponse() &&
               pairs.needsBroadphaseCollision(proxy, self.getBroadphaseHandle());
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const btVector3 normal =
            normalInWorldSpace ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // Only a move into the surface deeper than the body could go in one step unseen is stopped: sliding along
        // it, resting on it or leaving it is left to the solver.
        if (-normal.dot(motion) <= deepest)
            return 1;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

private:
    btCollisionObject& self;
    btOverlappingPairCache& pairs;
    btVector3 motion;
    btScalar deepest;
};

} // namespace

std::vector<btVector3> PhysicsWorld::PosesBeforeStep() const {
    std::vector<btVector3> poses;
    poses.reserve(bodies.size());
    for (const BodyState* state : bodies)
        poses.push_back(state->body ? state->body->getWorldTransform().getOrigin() : btVector3(0, 0, 0));
    return poses;
}

// The library's own continuous detection clamps a fast body's move at the first thing its small swept sphere meets,
// yet the next step may still carry the body on through a thin slab, most of all where another solid overlaps its
// underside. So each fast continuous body's move over the step is swept again with its own shape, and where that
// meets something it moves into, the body stops there and loses the speed it had into it.
void PhysicsWorld::StopFastBodiesAtWhatTheyMet(const std::vector<btVector3>& before) {
    for (std::size_t index = 0; index < bodies.size() && index < before.size(); ++index) {
        BodyState& state = *bodies[index];
        if (!state.body || state.rigidbody->Detection() != CollisionDetection::Continuous ||
            state.body->isStaticOrKinematicObject() || !state.body->isActive())
            continue;
        btRigidBody& body = *state.body;
        const btVector3 from = before[index];
        const btVector3 to = body.getWorldTransform().getOrigin();
        if ((to - from).length2() <= body.getCcdSquareMotionThreshold())
            continue;
        const btCollisionShape* own = body.getCollisionShape();
        btSphereShape sphere(std::max(body.getCcdSweptSphereRadius(), 0.001f));
        const auto* shape = own->isConvex() ? static_cast<const btConvexShape*>(own) : &sphere;
        btTransform start = body.getWorldTransform(), end = start;
        start.setOrigin(from);
        SweepHit hit(body, *broadphase->getOverlappingPairCache(), from, to,
                     std::sqrt(body.getCcdSquareMotionThreshold()));
        world->convexSweepTest(shape, start, end, hit);
        if (!hit.hasHit())
            continue;
        const btVector3 normal = hit.m_hitNormalWorld.normalized();
        btTransform stopped = body.getWorldTransform();
        stopped.setOrigin(from.lerp(to, hit.m_closestHitFraction) + normal * 0.002f);
        if (Collider* mover = ColliderOf(&body, 0), *met = ColliderOf(hit.m_hitCollisionObject, 0); mover && met)
            sweptMeetings.push_back({mover, met, {FromBullet(hit.m_hitPointWorld), FromBullet(normal), 0, {}}});
        body.setWorldTransform(stopped);
        body.setInterpolationWorldTransform(stopped);
        if (body.getMotionState())
            body.getMotionState()->setWorldTransform(stopped);
        // The speed into the surface goes, and with it as much of the speed along it as friction takes in the blow.
        const btVector3 velocity = body.getLinearVelocity();
        state.impactVelocity = FromBullet(velocity);
        state.impactSteps = 20;
        const btScalar into = std::min<btScalar>(velocity.dot(normal), 0);
        const btVector3 along = velocity - normal * velocity.dot(normal);
        const btScalar friction = body.getFriction() * hit.m_hitCollisionObject->getFriction();
        const btScalar kept = along.length() > 1e-6f ? std::max<btScalar>(0, 1 - friction * -into / along.length()) : 0;
        body.setLinearVelocity(along * kept + normal * (velocity.dot(normal) - into));
        body.setAngularVelocity(body.getAngularVelocity() * 0.5f);
    }
}

void PhysicsWorld::FixedStep() {
    Sync();
    RestStillScenery();
    ApplyPendingForces();
    const std::vector<btVector3> before = PosesBeforeStep();
    world->stepSimulation(Time::fixedDeltaTime, 0, Time::fixedDeltaTime);
    StopFastBodiesAtWhatTheyMet(before);
    WriteBackBodies();
    ReportContacts();
}

void PhysicsWorld::ReportContacts() {
    const std::uint32_t step = ++contactStep;
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* object0 = manifold->getBody0();
        const btCollisionObject* object1 = manifold->getBody1();
        const bool trigger = IsTrigger(object0) || IsTrigger(object1);
        // Solid contacts count where something is pushed; controllers hear theirs while they move.
        if (!trigger && !IsDynamicBody(object0) && !IsDynamicBody(object1))
            continue;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            if (point.getDistance() > (trigger ? 0.0f : touchDistance))
                continue;
            Collider* a = ColliderOf(object0, point.m_index0);
            Collider* b = ColliderOf(object1, point.m_index1);
            if (!a || !b || a == b)
                continue;
            const PairKey key = KeyOf(*a, *b);
            const bool aFirst = key.first == a->InstanceId();
            const auto [entry, added] = touching.try_emplace(key);
            Touch& touch = entry->second;
            if (added)
                touch.entered = true;
            if (touch.seenStep != step) {
                // The first point of this step names the pair, as the library lists it now.
                touch.seenStep = step;
                touch.pair = aFirst ? PairRecord{a, b, trigger} : PairRecord{b, a, trigger};
                touch.points.clear();
            }
            if (trigger)
                continue;
            // The library's normal points from the second object toward the first.
            const Vector3 normal = FromBullet(point.m_normalWorldOnB) * (aFirst ? 1.0f : -1.0f);
            const Vector3 where = FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
            touch.points.push_back({where, normal, point.getDistance(), normal * point.getAppliedImpulse()});
        }
    }
    for (const SweptMeeting& meeting : std::exchange(sweptMeetings, {})) {
        if (meeting.mover == meeting.met)
            continue;
        const PairKey key = KeyOf(*meeting.mover, *meeting.met);
        const bool moverFirst = key.first == meeting.mover->InstanceId();
        const auto [entry, added] = touching.try_emplace(key);
        Touch& touch = entry->second;
        if (added)
            touch.entered = true;
        if (touch.seenStep == step)
            continue;
        touch.seenStep = step;
        touch.pair =
            moverFirst ? PairRecord{meeting.mover, meeting.met, false} : PairRecord{meeting.met, meeting.mover, false};
        // The sweep's normal points from what was met toward the mover.
        ContactPoint point = meeting.point;
        point.normal *= moverFirst ? 1.0f : -1.0f;
        touch.points = {point};
    }

    // Those that left the world since the last step go first; one that is destroyed by now is heard of no more.
    std::vector<PairRecord> exits;
    for (PairRecord& pair : std::exchange(leavings, {}))
        if (!exiting)
            exits.push_back(std::move(pair));
    std::vector<PendingEvent> events;
    for (auto entry = touching.begin(); entry != touching.end();) {
        Touch& touch = entry->second;
        if (touch.seenStep != step) {
            exits.push_back(std::move(touch.pair));
            entry = touching.erase(entry);
            continue;
        }
        if (touch.entered) {
            touch.entered = false;
            events.push_back({Happening::Enter, entry->first});
        } else if (StayIsHeard(touch)) {
            events.push_back({Happening::Stay, entry->first});
        }
        ++entry;
    }
    for (const PairRecord& pair : exits)
        if (pair.a && pair.b)
            Deliver(Happening::Exit, pair, {});
    for (const PendingEvent& event : events) {
        // An earlier handler may have switched one of the two off; it has heard its exit then.
        const auto entry = touching.find(event.key);
        if (entry == touching.end() || !entry->second.pair.a || !entry->second.pair.b)
            continue;
        // Copied, as a handler may end this touch or another.
        const PairRecord pair = entry->second.pair;
        const std::vector<ContactPoint> points = entry->second.points;
        Deliver(event.happening, pair, points);
    }
}

void PhysicsWorld::RaiseExitsOf(Collider& collider) {
    const std::uint64_t id = collider.InstanceId();
    for (auto entry = touching.begin(); entry != touching.end();) {
        if (entry->first.first == id || entry->first.second == id) {
            leavings.push_back(entry->second.pair);
            entry = touching.erase(entry);
        } else {
            ++entry;
        }
    }
}

} // namespace Engine::PhysicsDetail
