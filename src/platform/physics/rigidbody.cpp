/*
 * Keeps the 3D rigid body and joint components in step with the physics world, which owns the
 * simulation. Setters store a value on the component first and then call Changed, so the world can
 * rebuild from fields that are already up to date. Velocities and forces go to the live Bullet
 * body when there is one, and otherwise into the shared state, where pending forces also gather.
 * Reads go through Live, which lets the world catch up before the body is touched. Joints only
 * announce when they are wanted, unwanted or gone.
 */
#include "platform/physics/physics_world.h"

#include "platform/core/clock.h"
#include "platform/core/log.h"

#include <btBulletDynamicsCommon.h>

namespace Engine {
using namespace PhysicsDetail;

namespace {

// Returns true when the value was turned down, so callers can write it as a guard. They test it
// before isKinematic, so a bad value is logged even for a kinematic body that would ignore it.
bool Refuse(const Rigidbody& body, std::string_view what, bool finite) {
    if (!finite)
        Log::Error(body.Owner().Path() + ": a rigid body refused a " + std::string(what) + " that is not finite");
    return !finite;
}

/// The library's body, once the world has caught up; null for one that is not in the world.
btRigidBody* Live(const Rigidbody& body) {
    // Without a current world there is nothing to catch up with. With one, even a plain getter
    // such as Velocity can set off pending work here.
    if (PhysicsWorld* world = PhysicsWorld::Current())
        world->Sync();
    const BodyState& state = body.State();
    return state.inWorld ? state.body.get() : nullptr;
}

} // namespace

// Even a body that is switched off hides those above it, so its coming and going counts too.
Rigidbody::Rigidbody() : state(std::make_unique<BodyState>()) {
    state->rigidbody = this;
    // The counter also rises on destruction, enabling, disabling and tree changes, the events that
    // can alter which body a collider belongs to. Pose changes and the setters leave it alone.
    ++bodyGeneration;
}

Rigidbody::~Rigidbody() {
    ++bodyGeneration;
    // The world must drop its pointer now, since the state is freed as soon as this destructor
    // body ends. At shutdown the world may already be gone, hence the test.
    if (PhysicsWorld* world = PhysicsWorld::Current())
        world->Forget(*state);
}

std::string Rigidbody::Validate() const {
    return mass <= 0 ? "a body's mass must be above 0" : "";
}

void Rigidbody::OnEnable() {
    ++bodyGeneration;
    Runtime::Get<PhysicsWorld>().Want(*this, true);
}

void Rigidbody::OnDisable() {
    ++bodyGeneration;
    if (PhysicsWorld* world = PhysicsWorld::Current())
        world->Want(*this, false);
}

void Rigidbody::OnPoseChanged() {
    if (PhysicsWorld* world = PhysicsWorld::Current())
        world->PoseChanged(*this);
}

void Rigidbody::OnTreeChanged() {
    ++bodyGeneration;
    Changed();
}

// An inactive body only keeps the new field values; nothing is rebuilt for it here.
void Rigidbody::Changed() {
    if (PhysicsWorld* world = PhysicsWorld::Current(); world && IsActiveAndEnabled())
        world->RebuildBody(*this);
}

void Rigidbody::SetMass(float value) {
    if (Refuse(*this, "mass", std::isfinite(value)))
        return;
    mass = value;
    Changed();
}

void Rigidbody::SetDrag(float value) {
    if (Refuse(*this, "drag", std::isfinite(value)))
        return;
    drag = value;
    Changed();
}

void Rigidbody::SetAngularDrag(float value) {
    if (Refuse(*this, "drag", std::isfinite(value)))
        return;
    angularDrag = value;
    Changed();
}

void Rigidbody::SetUseGravity(bool value) {
    if (useGravity == value)
        return;
    useGravity = value;
    Changed();
}

void Rigidbody::SetKinematic(bool value) {
    if (isKinematic == value)
        return;
    isKinematic = value;
    // The setters ignore a kinematic body, so the stored velocities stay zero until it is dynamic
    // again and no old motion comes back.
    if (value)
        state->linearVelocity = state->angularVelocity = Vectors::zero;
    Changed();
}

void Rigidbody::SetFreezeRotation(bool value) {
    if (freezeRotation == value)
        return;
    freezeRotation = value;
    Changed();
}

void Rigidbody::SetDetection(CollisionDetection value) {
    if (collisionDetection == value)
        return;
    collisionDetection = value;
    Changed();
}

Vector3 Rigidbody::Velocity() const {
    const btRigidBody* body = Live(*this);
    // The live body is the truth while it is in the world; the stored value answers for a body
    // that is switched off.
    return body ? FromBullet(body->getLinearVelocity()) : state->linearVelocity;
}

void Rigidbody::SetVelocity(Vector3 velocity) {
    if (Refuse(*this, "velocity", Maths::IsFinite(velocity)) || isKinematic)
        return;
    // Stored before Live, which may sync the world, so the new velocity is already in the state by
    // then and is also kept when there is no body to set it on.
    state->linearVelocity = velocity;
    if (btRigidBody* body = Live(*this)) {
        body->setLinearVelocity(ToBullet(velocity));
        // Setting a velocity in Bullet does not wake a sleeping body, and a sleeping body would
        // not move.
        body->activate(true);
    }
}

Vector3 Rigidbody::AngularVelocity() const {
    const btRigidBody* body = Live(*this);
    return body ? FromBullet(body->getAngularVelocity()) : state->angularVelocity;
}

void Rigidbody::SetAngularVelocity(Vector3 velocity) {
    if (Refuse(*this, "angular velocity", Maths::IsFinite(velocity)) || isKinematic)
        return;
    state->angularVelocity = velocity;
    if (btRigidBody* body = Live(*this)) {
        body->setAngularVelocity(ToBullet(velocity));
        body->activate(true);
    }
}

bool Rigidbody::IsSleeping() const {
    const btRigidBody* body = Live(*this);
    // Kinematic bodies and bodies outside the world never count as asleep.
    return body && !isKinematic && !body->isActive();
}

void Rigidbody::WakeUp() {
    if (btRigidBody* body = Live(*this))
        body->activate(true);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (Refuse(*this, "force", Maths::IsFinite(force)) || isKinematic)
        return;
    // The lasting modes add up in the state, so several calls before a step combine. The instant
    // modes change the velocity at once through SetVelocity, which works with or without a live
    // body and wakes it.
    switch (mode) {
    case ForceMode::Force:
        state->pendingForce += force;
        return;
    case ForceMode::Acceleration:
        // For mass 2, an acceleration of 3 is queued as a force of 6.
        state->pendingForce += force * mass;
        return;
    case ForceMode::Impulse:
        // For mass 2, an impulse of 6 adds 3 to the velocity.
        SetVelocity(Velocity() + force / mass);
        return;
    case ForceMode::VelocityChange:
        SetVelocity(Velocity() + force);
        return;
    }
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    if (Refuse(*this, "force", Maths::IsFinite(force)) || Refuse(*this, "position", Maths::IsFinite(position)) ||
        isKinematic)
        return;
    btRigidBody* body = Live(*this);
    // With no live body there is no centre of mass to measure from, so the push acts on the whole
    // body and gives no turn.
    if (!body) {
        AddForce(force, mode);
        return;
    }
    // Bullet takes the point of a push relative to the centre of mass, in world axes.
    const btVector3 arm = ToBullet(position) - body->getCenterOfMassPosition();
    switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration: {
        // A force acts over the next step: as its impulse, spread evenly, it is the same push.
        const Vector3 total = mode == ForceMode::Force ? force : force * mass;
        state->pendingForce += total;
        // A force of (0, 10, 0) at an arm of (2, 0, 0) gives a torque of (0, 0, 20).
        state->pendingTorque += FromBullet(arm.cross(ToBullet(total)));
        return;
    }
    case ForceMode::Impulse:
        body->applyImpulse(ToBullet(force), arm);
        break;
    case ForceMode::VelocityChange:
        body->applyImpulse(ToBullet(force * mass), arm);
        break;
    }
    // Only the impulse modes get here; the lasting ones have returned with their push queued.
    body->activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (Refuse(*this, "torque", Maths::IsFinite(torque)) || isKinematic)
        return;
    // A plain torque needs no inertia, so it can be queued without a live body. The other modes
    // need the body and do nothing when there is none.
    if (mode == ForceMode::Force) {
        state->pendingTorque += torque;
        return;
    }
    btRigidBody* body = Live(*this);
    if (!body)
        return;
    const btVector3 turn = ToBullet(torque);
    switch (mode) {
    case ForceMode::Acceleration: {
        const btVector3 inverse = body->getInvInertiaDiagLocal();
        const auto scaled = [](float value, float inverseInertia) {
            // An axis whose inverse inertia is 0 cannot turn, so it gets no torque instead of a
            // division by zero. With an inverse inertia of 0.5, an acceleration of 3 becomes a
            // torque of 6.
            return inverseInertia > 0 ? value / inverseInertia : 0;
        };
        state->pendingTorque +=
            Vector3(scaled(torque.x, inverse.x()), scaled(torque.y, inverse.y()), scaled(torque.z, inverse.z()));
        return;
    }
    case ForceMode::Impulse:
        body->applyTorqueImpulse(turn);
        break;
    case ForceMode::VelocityChange:
        // Setting the angular velocity bypasses Bullet's angular factor, so it is applied here to
        // keep locked axes still. applyTorqueImpulse applies it by itself.
        body->setAngularVelocity(body->getAngularVelocity() + turn * body->getAngularFactor());
        break;
    default:
        break;
    }
    body->activate(true);
}

void Rigidbody::AddExplosionForce(float force, Vector3 position, float radius, float upwards, ForceMode mode) {
    if (Refuse(*this, "explosion",
               std::isfinite(force) && std::isfinite(radius) && std::isfinite(upwards) && Maths::IsFinite(position)))
        return;
    const Vector3 centre = Owner().Position();
    // Only the direction uses the lowered point; the distance is still measured from the given
    // position, so lifting does not weaken the push.
    const Vector3 origin = position - Vectors::up * upwards;
    const float distance = glm::distance(centre, position);
    if (radius > 0 && distance > radius)
        return;
    // Falls off in a straight line: with radius 10, a body 4 away gets 0.6 of the force and one at
    // 10 gets none. A radius of 0 or less means full force at any distance.
    const float share = radius > 0 ? 1 - distance / radius : 1;
    const Vector3 direction = Maths::Normalized(centre - origin);
    // A body exactly at the point of the push has no direction away from it and is thrown straight
    // up.
    AddForce((direction == Vectors::zero ? Vectors::up : direction) * force * share, mode);
}

// Joints.

Joint::Joint() : state(std::make_unique<JointState>()) {
    state->joint = this;
}

Joint::~Joint() {
    if (PhysicsWorld* world = PhysicsWorld::Current())
        world->Forget(*state);
}

void Joint::SetConnectedBody(Ref<Rigidbody> body) {
    connectedBody = std::move(body);
    // Withdraws the joint and asks for it again, the same pair of calls as switching it off and
    // on. An inactive joint just keeps the new body until it is enabled.
    if (PhysicsWorld* world = PhysicsWorld::Current(); world && IsActiveAndEnabled()) {
        world->Want(*this, false);
        world->Want(*this, true);
    }
}

void Joint::OnEnable() {
    Runtime::Get<PhysicsWorld>().Want(*this, true);
}

void Joint::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Current())
        world->Want(*this, false);
}

} // namespace Engine
