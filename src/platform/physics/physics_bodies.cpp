/*
 * Builds and tears down the Bullet objects behind rigid bodies and joints, and carries motion
 * across the physics step in both directions. `BuildBody` gathers a body's colliders into one
 * shape, and `RemoveBody` undoes that but keeps the velocities in the `BodyState`, so a later
 * build goes on with the same motion. Work that cannot be finished on the spot goes into note
 * lists, and a joint whose bodies are not in the world sits in `waitingJoints` until some body is
 * built. `ApplyPendingForces` hands over the gathered forces and records velocities before a step;
 * `WriteBackBodies` then copies the resulting poses to the scene, parents before children.
 */
#include "platform/physics/physics_world.h"

#include "platform/core/log.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace Engine::PhysicsDetail {
namespace {

/// A body without colliders still falls; this stands in for its shape and meets nothing.
constexpr float placeholderRadius = 0.01f;

/// Our drag takes away that share of the speed each second, as the library's damping does per step.
float DampingOf(float drag) {
    // Bullet scales speed by (1 - damping)^dt, so this value leaves exp(-drag) of it after one
    // second whatever the step length: drag 1 gives about 0.632 and leaves 37%. Negative drag
    // counts as 0, as it would otherwise speed the body up.
    return 1 - std::exp(-std::max(drag, 0.0f));
}

/// A frame at `origin` whose `mainAxis` (0 for X, 2 for Z) points along `axis`.
btTransform FrameAlong(Vector3 origin, Vector3 axis, int mainAxis) {
    const Vector3 from = mainAxis == 0 ? Vectors::right : Vectors::forward;
    const Vector3 to = Maths::Normalized(axis);
    // An axis without direction gives no rotation to compute, so the frame stays unturned.
    const Quaternion turn = to == Vectors::zero ? Maths::identity : Maths::FromToRotation(from, to);
    return ToBullet(origin, turn);
}

} // namespace

// Expects a state that is out of the world: it adds to the world and to `bodies` without checking,
// so a body that is already in needs `RemoveBody` first. All properties are read from the
// component here, and the velocities come from the state.
void PhysicsWorld::BuildBody(BodyState& state) {
    Rigidbody& rigidbody = *state.rigidbody;
    SceneObject& owner = rigidbody.Owner();
    const Vector3 bodyPosition = owner.Position();
    const Quaternion bodyRotation = owner.Rotation();
    const Quaternion inverse = glm::inverse(bodyRotation);

    state.parts.clear();
    state.compound = std::make_unique<btCompoundShape>();
    int layerBits = 0;
    for (const Ref<Collider>& collider : owner.FindAllInChildren<Collider>()) {
        ColliderState& part = collider->State();
        // The search also finds colliders below a nested rigid body; those are attached to that
        // body and are left to it.
        if (!part.wanted || !IsPart(*collider) || collider->AttachedRigidbody().Get() != &rigidbody)
            continue;
        // A collider that already stands in the world leaves it first, or it would be met twice.
        if (part.inWorld)
            RemoveCollider(part);
        part.collider = collider.Get();
        part.builtScale = ShapeScale(*collider);
        part.shape = MakeShape(collider->Shape(), part.builtScale, part.mesh);
        if (!part.shape)
            continue;
        Vector3 position;
        Quaternion rotation;
        ShapePose(*collider, position, rotation);
        // Child poses are relative to the body: with an unturned body at (2, 0, 0), a collider at
        // (2, 1, 0) becomes a child at (0, 1, 0).
        state.compound->addChildShape(ToBullet(inverse * (position - bodyPosition), inverse * rotation),
                                      part.shape.get());
        part.body = &state;
        // One number serves as index into `parts` and into the compound's children. That holds
        // because a skipped collider adds to neither and a kept one adds to both.
        part.childIndex = static_cast<int>(state.parts.size());
        part.layer = collider->Owner().GetLayer();
        part.inWorld = true;
        part.poseDirty = false;
        layerBits |= static_cast<int>(LayerMask::Of(part.layer).bits);
        state.parts.push_back(&part);
    }
    if (state.parts.empty()) {
        // An empty compound has no usable bounds from which to compute the inertia below.
        state.placeholder = std::make_unique<btSphereShape>(placeholderRadius);
        state.compound->addChildShape(btTransform::getIdentity(), state.placeholder.get());
    }
    // A lone collider at the body's own pose is the body's shape itself: cheaper, and the library sweeps only a
    // convex shape for continuous detection.
    state.direct = state.parts.size() == 1 && state.compound->getChildShape(0)->isConvex() &&
                   (state.compound->getChildTransform(0).getOrigin().length2() < 1e-12f) &&
                   state.compound->getChildTransform(0).getBasis() == btMatrix3x3::getIdentity();
    btCollisionShape* shape = state.direct ? state.parts[0]->shape.get() : state.compound.get();

    const bool kinematic = rigidbody.IsKinematic();
    // Bullet takes mass 0 to mean immovable. Kinematic bodies want that; for the others the lower
    // bound keeps a mass of 0 from freezing them.
    const float mass = kinematic ? 0 : std::max(rigidbody.Mass(), 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0)
        shape->calculateLocalInertia(mass, inertia);
    state.motion = std::make_unique<btDefaultMotionState>(ToBullet(bodyPosition, bodyRotation));
    btRigidBody::btRigidBodyConstructionInfo info(mass, state.motion.get(), shape, inertia);
    info.m_linearDamping = DampingOf(rigidbody.Drag());
    info.m_angularDamping = DampingOf(rigidbody.AngularDrag());
    state.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *state.body;
    body.setUserIndex(bodyObject);
    body.setUserPointer(&state);
    // The union of the parts' layer bits is a coarse filter for queries: with parts on bits 1 and
    // 8 it is 9, so a mask of 8 lets the body through, and the collider actually met is checked
    // afterwards. Without parts it is 0 and no query meets the body.
    body.setUserIndex2(layerBits);
    if (kinematic)
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // This has to come before `addRigidBody`, which gives the world's gravity to each dynamic body
    // that lacks the flag.
    if (!rigidbody.UseGravity())
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    world->addRigidBody(&body, -1, -1);
    // The library puts a body without mass to sleep for good; a kinematic one wakes whenever it is moved.
    if (kinematic)
        Moved(state);
    if (!rigidbody.UseGravity())
        body.setGravity(btVector3(0, 0, 0));
    if (rigidbody.FreezeRotation())
        body.setAngularFactor(0);
    if (rigidbody.Detection() == CollisionDetection::Continuous && !state.parts.empty()) {
        // Continuous detection sweeps a ball that fits inside the shape once a step moves the body
        // far enough. Bounds of 1 by 1 by 0.2 give a threshold of 0.1 and a radius of 0.08.
        btVector3 min, max;
        shape->getAabb(btTransform::getIdentity(), min, max);
        const btVector3 size = max - min;
        const float smallest = std::min({size.x(), size.y(), size.z()});
        body.setCcdMotionThreshold(smallest * 0.5f);
        body.setCcdSweptSphereRadius(smallest * 0.4f);
    }
    if (!kinematic) {
        body.setLinearVelocity(ToBullet(state.linearVelocity));
        body.setAngularVelocity(ToBullet(state.angularVelocity));
    }
    state.inWorld = true;
    state.poseDirty = false;
    state.builtPass = syncPass;
    bodies.push_back(&state);

    // Joints that waited for this body may now be made.
    jointNotes.insert(jointNotes.end(), waitingJoints.begin(), waitingJoints.end());
    waitingJoints.clear();
}

void PhysicsWorld::RemoveBody(BodyState& state) {
    // A Bullet constraint refers to its bodies directly, so the joints must go before the body
    // does. Each is noted so that it can be made again.
    for (JointState* joint : liveJoints)
        if (joint->constraint && (joint->bodyA == &state || joint->bodyB == &state)) {
            RemoveJoint(*joint);
            jointNotes.push_back(joint);
        }
    if (state.body) {
        // Saved before the body is destroyed; `BuildBody` gives them to the next one.
        state.linearVelocity = FromBullet(state.body->getLinearVelocity());
        state.angularVelocity = FromBullet(state.body->getAngularVelocity());
        if (state.inWorld)
            world->removeRigidBody(state.body.get());
    }
    std::erase(bodies, &state);
    for (ColliderState* part : state.parts) {
        part->body = nullptr;
        part->childIndex = -1;
        part->inWorld = false;
        part->shape.reset();
        part->mesh.reset();
        if (part->wanted)
            colliderNotes.push_back(part);
    }
    state.parts.clear();
    // The body holds plain pointers to its motion state and shape, so it is destroyed before the
    // motion state and the compound.
    state.body.reset();
    state.motion.reset();
    state.compound.reset();
    state.placeholder.reset();
    state.inWorld = false;
    state.poseDirty = false;
}

void PhysicsWorld::SyncPose(BodyState& state) {
    state.poseDirty = false;
    if (!state.inWorld)
        return;
    const SceneObject& owner = state.rigidbody->Owner();
    const btTransform pose = ToBullet(owner.Position(), owner.Rotation());
    // Bullet reads a kinematic body's pose from its motion state at each step, so setting the
    // body's transform alone would be undone by the next one.
    state.motion->setWorldTransform(pose);
    state.body->setWorldTransform(pose);
    if (state.rigidbody->IsKinematic())
        Moved(state);
    else {
        // A teleport: the body starts again from here.
        state.body->setInterpolationWorldTransform(pose);
        state.body->activate(true);
    }
    // Refreshes the broad phase at once; otherwise a query before the next step would look for the
    // body at its old place.
    world->updateSingleAabb(state.body.get());
}

void PhysicsWorld::BuildJoint(JointState& state) {
    Joint& joint = *state.joint;
    const Ref<Rigidbody> own = joint.Find<Rigidbody>();
    const Ref<Rigidbody> other = joint.ConnectedBody();
    if (!own || !own->State().inWorld || (other && !other->State().inWorld)) {
        waitingJoints.push_back(&state);
        return;
    }
    btRigidBody& bodyA = *own->State().body;
    // A joint without a connected body is tied to Bullet's shared fixed body, which stands at the
    // origin, so `frameB` is then the anchor's world pose.
    btRigidBody& bodyB = other ? *other->State().body : btTypedConstraint::getFixedBody();
    const SceneObject& owner = joint.Owner();
    // Bullet's body transforms carry no scale, so it goes into the anchor: (0, 1, 0) on an object
    // scaled by 2 lies 2 units up.
    const Vector3 anchor = joint.Anchor() * owner.WorldScale();
    // Bullet's hinge turns about its frame's Z axis, and its cone-twist joint twists about X.
    const int mainAxis = joint.Kind() == JointKind::Hinge ? 2 : 0;
    const btTransform frameA = FrameAlong(anchor, joint.JointAxis(), mainAxis);
    const btTransform inWorld = bodyA.getWorldTransform() * frameA;
    // Chosen so that both frames coincide at the current poses and the joint starts without a
    // pull. For unturned bodies at x = 2 and x = 5 with the anchor at 1, the joint lies at 3 and
    // `frameB` at -2.
    const btTransform frameB = bodyB.getWorldTransform().inverse() * inWorld;

    std::unique_ptr<btTypedConstraint> constraint;
    switch (joint.Kind()) {
    case JointKind::Fixed:
        constraint = std::make_unique<btFixedConstraint>(bodyA, bodyB, frameA, frameB);
        break;
    case JointKind::Hinge: {
        auto hinge = std::make_unique<btHingeConstraint>(bodyA, bodyB, frameA, frameB);
        const auto& limits = static_cast<const HingeJoint&>(joint);
        // Limits are in degrees. Unless low is below high none is set, and the hinge turns freely.
        if (limits.LowLimit() < limits.HighLimit())
            hinge->setLimit(glm::radians(limits.LowLimit()), glm::radians(limits.HighLimit()));
        constraint = std::move(hinge);
        break;
    }
    case JointKind::Character: {
        auto cone = std::make_unique<btConeTwistConstraint>(bodyA, bodyB, frameA, frameB);
        const auto& limits = static_cast<const CharacterJoint&>(joint);
        const float swing = glm::radians(std::max(limits.SwingLimit(), 0.0f));
        cone->setLimit(swing, swing, glm::radians(std::max(limits.TwistLimit(), 0.0f)));
        constraint = std::move(cone);
        break;
    }
    }
    // Bullet's flag asks whether to disable collisions between the two bodies, hence the negation.
    world->addConstraint(constraint.get(), !joint.CollidesConnected());
    state.constraint = std::move(constraint);
    state.bodyA = &own->State();
    state.bodyB = other ? &other->State() : nullptr;
    bodyA.activate(true);
}

// Works for a waiting joint as well as a built one. It leaves `liveJoints` alone, which lets
// `RemoveBody` call it while looping over that list.
void PhysicsWorld::RemoveJoint(JointState& state) {
    std::erase(waitingJoints, &state);
    if (state.constraint)
        world->removeConstraint(state.constraint.get());
    state.constraint.reset();
    state.bodyA = nullptr;
    state.bodyB = nullptr;
}

void PhysicsWorld::ApplyPendingForces() {
    for (BodyState* state : bodies) {
        // The counter falls before the velocity is read: set to 2, `impactVelocity` stands in
        // during this call, and the next call drops it and reads the body's own velocity again.
        if (state->impactSteps > 0 && --state->impactSteps == 0)
            state->impactVelocity.reset();
        state->velocityBeforeStep = state->impactVelocity.value_or(FromBullet(state->body->getLinearVelocity()));
        if (state->pendingForce == Vectors::zero && state->pendingTorque == Vectors::zero)
            continue;
        state->body->applyCentralForce(ToBullet(state->pendingForce));
        state->body->applyTorque(ToBullet(state->pendingTorque));
        state->body->activate(true);
        // Cleared once handed over, so that each gathered force acts in one step only.
        state->pendingForce = Vectors::zero;
        state->pendingTorque = Vectors::zero;
    }
}

void PhysicsWorld::WriteBackBodies() {
    std::vector<std::pair<int, BodyState*>> moving;
    for (BodyState* state : bodies)
        if (!state->rigidbody->IsKinematic() && state->body->isActive())
            moving.emplace_back(DepthOf(state->rigidbody->Owner()), state);
    // Parents first, so that a child's pose is not carried off by its parent's afterwards.
    std::sort(moving.begin(), moving.end(), [](const auto& a, const auto& b) {
        // The instance id breaks ties, so the order of writing does not depend on the order of
        // `bodies`.
        return a.first != b.first ? a.first < b.first
                                  : a.second->rigidbody->InstanceId() < b.second->rigidbody->InstanceId();
    });
    // Raised for all bodies before the first write, because writing a parent also moves the bodies
    // below it.
    for (auto& [depth, state] : moving)
        state->writingNow = true;
    for (auto& [depth, state] : moving) {
        const btTransform& pose = state->body->getWorldTransform();
        const Vector3 position = FromBullet(pose.getOrigin());
        const Quaternion rotation = glm::normalize(FromBullet(pose.getRotation()));
        SceneObject& owner = state->rigidbody->Owner();
        // The bad pose is never written, so the scene object is not given a NaN or infinite
        // position.
        if (!Maths::IsFinite(position) || !Maths::IsFinite(rotation)) {
            Log::Error(owner.Path() + ": the body's motion went out of bounds; it is put back and stopped");
            state->linearVelocity = state->angularVelocity = Vectors::zero;
            bodyNotes.push_back(state);
            continue;
        }
        owner.SetPositionAndRotation(position, rotation);
    }
    for (auto& [depth, state] : moving) {
        state->writingNow = false;
        // Reading the poses lets them report the next change.
        (void)state->rigidbody->Owner().Position();
        for (ColliderState* part : state->parts)
            (void)part->collider->Owner().Position();
    }
}

// A root object has depth 0 and its direct child 1.
int PhysicsWorld::DepthOf(const SceneObject& object) {
    int depth = 0;
    for (Ref<SceneObject> parent = object.Parent(); parent; parent = parent->Parent())
        ++depth;
    return depth;
}

} // namespace Engine::PhysicsDetail
