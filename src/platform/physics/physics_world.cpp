#include "platform/physics/physics_world.h"

#include "platform/core/log.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace Engine::PhysicsDetail {
namespace {

PhysicsWorld* current = nullptr;

ColliderState* StateOf(const btCollisionObject* object) {
    return object->getUserIndex() == ownObject ? static_cast<ColliderState*>(object->getUserPointer()) : nullptr;
}
BodyState* BodyStateOf(const btCollisionObject* object) {
    return object->getUserIndex() == bodyObject ? static_cast<BodyState*>(object->getUserPointer()) : nullptr;
}

/// What moves an object's colliders together, so that they never meet each other: its body or its controller.
const Object* MoverOf(const btCollisionObject* object) {
    if (const BodyState* body = BodyStateOf(object))
        return body->rigidbody;
    const ColliderState* state = StateOf(object);
    if (!state)
        return nullptr;
    if (const Ref<Rigidbody> body = state->collider->AttachedRigidbody())
        return body.Get();
    return state->collider->FindInParent<CharacterController>().Get();
}

/// Resting scenery meets only what moves.
bool IsResting(const btCollisionObject* object) {
    const ColliderState* state = StateOf(object);
    return state && !state->moved && !state->collider->AttachedRigidbody() &&
           !dynamic_cast<const CharacterController*>(state->collider);
}

/// Kinematic and static objects push nothing and report no contact to each other: only a trigger or a body that
/// physics moves makes a pair of them worth testing.
bool MeetsContacts(const btCollisionObject* object) {
    return (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0 ||
           (BodyStateOf(object) && !object->isStaticOrKinematicObject());
}

class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(PhysicsWorld& world) : world(world) {}

    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
        if (IsResting(a) && IsResting(b))
            return false;
        if (!MeetsContacts(a) && !MeetsContacts(b))
            return false;
        const BodyState* bodyA = BodyStateOf(a);
        const BodyState* bodyB = BodyStateOf(b);
        if ((bodyA && bodyA->parts.empty()) || (bodyB && bodyB->parts.empty()))
            return false;
        const Object* moverA = MoverOf(a);
        if (moverA && moverA == MoverOf(b))
            return false;
        // A body's parts share its object's layer for pairing; queries still see each part's own.
        const Layer layerA = bodyA ? bodyA->rigidbody->Owner().GetLayer() : StateOf(a)->layer;
        const Layer layerB = bodyB ? bodyB->rigidbody->Owner().GetLayer() : StateOf(b)->layer;
        if (!world.LayersCollide(layerA, layerB))
            return false;
        if (Ignored(a, b))
            return false;
        // A pair is tested at least once, so that two at rest begin with the contacts they have.
        Wake(a);
        Wake(b);
        return true;
    }

private:
    void Wake(const btCollisionObject* object) const {
        if (object->getActivationState() != ISLAND_SLEEPING)
            return;
        if (BodyState* body = BodyStateOf(object); body && body->rigidbody->IsKinematic())
            world.Moved(*body);
        else if (ColliderState* state = StateOf(object); state && state->moved)
            world.Moved(*state);
    }

    /// Ignored pairs are told apart by collider, so a body's pair is ignored when all its parts are.
    bool Ignored(const btCollisionObject* a, const btCollisionObject* b) const {
        if (!world.AnyPairIgnored())
            return false;
        const auto partsOf = [](const btCollisionObject* object) {
            if (const BodyState* body = BodyStateOf(object))
                return body->parts;
            return std::vector<ColliderState*>{StateOf(object)};
        };
        for (const ColliderState* partA : partsOf(a))
            for (const ColliderState* partB : partsOf(b))
                if (!world.PairIgnored(*partA->collider, *partB->collider))
                    return false;
        return true;
    }

    PhysicsWorld& world;
};

/// The library's world, made to walk only what moves in each step. Its own loops run over every object, so that
/// resting scenery would cost time in every step; here it costs time only when it changes.
class SteppedWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    /// The objects without a body that move: character controllers, moved scenery, triggers that ride on bodies.
    std::vector<btCollisionObject*> movers;

    void updateAabbs() override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
            if (m_nonStaticRigidBodies[i]->isActive())
                updateSingleAabb(m_nonStaticRigidBodies[i]);
        for (btCollisionObject* object : movers)
            if (object->getActivationState() != ISLAND_SLEEPING)
                updateSingleAabb(object);
    }

protected:
    void saveKinematicState(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
                body->saveKinematicState(timeStep);
        }
    }

    /// As the library does it, over the bodies alone: resting objects keep the island marks they were made with.
    void calculateSimulationIslands() override {
        btSimulationIslandManager& islands = *getSimulationIslandManager();
        int index = 0;
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (!body->isStaticOrKinematicObject())
                body->setIslandTag(index++);
            body->setCompanionId(-1);
            body->setHitFraction(1);
        }
        islands.initUnionFind(index);
        islands.findUnions(getDispatcher(), this);
        const auto unite = [&](const btCollisionObject* a, const btCollisionObject* b) {
            if (a && b && !a->isStaticOrKinematicObject() && !b->isStaticOrKinematicObject())
                islands.getUnionFind().unite(a->getIslandTag(), b->getIslandTag());
        };
        for (int i = 0; i < m_predictiveManifolds.size(); ++i)
            unite(m_predictiveManifolds[i]->getBody0(), m_predictiveManifolds[i]->getBody1());
        for (int i = 0; i < m_constraints.size(); ++i)
            if (m_constraints[i]->isEnabled())
                unite(&m_constraints[i]->getRigidBodyA(), &m_constraints[i]->getRigidBodyB());
        index = 0;
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (!body->isStaticOrKinematicObject()) {
                body->setIslandTag(islands.getUnionFind().find(index));
                islands.getUnionFind().getElement(index).m_sz = body->getWorldArrayIndex();
                body->setCompanionId(-1);
                ++index;
            } else {
                body->setIslandTag(-1);
                body->setCompanionId(-2);
            }
        }
    }
};

SteppedWorld& Stepped(btDiscreteDynamicsWorld& world) {
    return static_cast<SteppedWorld&>(world);
}

void Purge(auto& notes, const auto* state) {
    std::erase(notes, state);
}

} // namespace

btVector3 ToBullet(Vector3 vector) {
    return {vector.x, vector.y, vector.z};
}
btQuaternion ToBullet(Quaternion rotation) {
    return {rotation.x, rotation.y, rotation.z, rotation.w};
}
btTransform ToBullet(Vector3 position, Quaternion rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}
Vector3 FromBullet(const btVector3& vector) {
    return {vector.x(), vector.y(), vector.z()};
}
Quaternion FromBullet(const btQuaternion& rotation) {
    return {rotation.w(), rotation.x(), rotation.y(), rotation.z()};
}

namespace {

/// The library keeps pools of contact manifolds and pair algorithms, 4,096 of each by default and every slot written
/// when made: 4.4 MB, of which a level uses a few hundred. Beyond its pool it takes each from the heap.
btDefaultCollisionConstructionInfo Pools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

bool IsTriggerObject(const btCollisionObject* object) {
    return (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

/// A trigger and a convex shape touch or not: one point while they overlap, none once they are apart. How deep one
/// lies in the other is of no use to a trigger, and finding it costs the library far more than finding whether they
/// meet, most of all for a capsule that stands well inside a volume.
class TriggerOverlap final : public btActivatingCollisionAlgorithm {
public:
    TriggerOverlap(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* a,
                   const btCollisionObjectWrapper* b)
        : btActivatingCollisionAlgorithm(info, a, b),
          manifold(m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject())) {}
    ~TriggerOverlap() override { m_dispatcher->releaseManifold(manifold); }

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b, const btDispatcherInfo&,
                          btManifoldResult* result) override {
        result->setPersistentManifold(manifold);
        manifold->clearManifold();
        const auto* shapeA = static_cast<const btConvexShape*>(a->getCollisionShape());
        const auto* shapeB = static_cast<const btConvexShape*>(b->getCollisionShape());
        btGjkEpaSolver2::sResults apart;
        // Measured between the shapes' cores, which their margins round out.
        const btScalar margins = shapeA->getMargin() + shapeB->getMargin();
        if (btGjkEpaSolver2::Distance(shapeA, a->getWorldTransform(), shapeB, b->getWorldTransform(), guess, apart)) {
            if (apart.distance >= margins)
                return;
            guess = apart.normal;
            result->addContactPoint(apart.normal, apart.witnesses[1], apart.distance - margins);
        } else
            result->addContactPoint(btVector3(0, 1, 0), b->getWorldTransform().getOrigin(), -margins);
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override { manifolds.push_back(manifold); }

    struct CreateFunc final : btCollisionAlgorithmCreateFunc {
        explicit CreateFunc(btCollisionAlgorithmCreateFunc* convex) : convex(convex) {}

        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* a,
                                                       const btCollisionObjectWrapper* b) override {
            // The triangles of a mesh share its manifold, and solid pairs need their depth.
            if (info.m_manifold ||
                !(IsTriggerObject(a->getCollisionObject()) || IsTriggerObject(b->getCollisionObject())))
                return convex->CreateCollisionAlgorithm(info, a, b);
            void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TriggerOverlap));
            return new (memory) TriggerOverlap(info, a, b);
        }

        btCollisionAlgorithmCreateFunc* convex;
    };

private:
    btPersistentManifold* manifold;
    btVector3 guess{0, 1, 0};
};

/// Every pair of convex shapes that the library measures by their depth meets a trigger by overlap instead.
void MeetTriggersByOverlap(btCollisionConfiguration& configuration, btCollisionDispatcher& dispatcher,
                           btCollisionAlgorithmCreateFunc& overlaps) {
    btCollisionAlgorithmCreateFunc* convex =
        configuration.getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE);
    for (int a = 0; a < CONCAVE_SHAPES_START_HERE; ++a)
        for (int b = 0; b < CONCAVE_SHAPES_START_HERE; ++b)
            if (configuration.getCollisionAlgorithmCreateFunc(a, b) == convex)
                dispatcher.registerCollisionCreateFunc(a, b, &overlaps);
}

} // namespace

PhysicsWorld::PhysicsWorld()
    : configuration(std::make_unique<btDefaultCollisionConfiguration>(Pools())),
      triggerOverlaps(std::make_unique<TriggerOverlap::CreateFunc>(
          configuration->getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE))),
      dispatcher(std::make_unique<btCollisionDispatcher>(configuration.get())),
      broadphase(std::make_unique<btDbvtBroadphase>()), solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      filter(std::make_unique<PairFilter>(*this)),
      world(std::make_unique<SteppedWorld>(dispatcher.get(), broadphase.get(), solver.get(), configuration.get())) {
    std::fill(std::begin(layerMatrix), std::end(layerMatrix), ~0u);
    // Resting scenery sleeps, so that a step costs what moves, not what stands.
    world->setForceUpdateAllAabbs(false);
    // The tree of resting proxies is tidied a little each step rather than in proportion to its size.
    static_cast<btDbvtBroadphase*>(broadphase.get())->m_fupdates = 0;
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    MeetTriggersByOverlap(*configuration, *dispatcher, *triggerOverlaps);
    ReadSettings();
    world->setGravity(ToBullet(gravity));
    current = this;
}

PhysicsWorld::~PhysicsWorld() {
    current = nullptr;
    for (JointState* state : liveJoints)
        RemoveJoint(*state);
    for (ColliderState* state : live)
        if (state->inWorld && !state->body)
            RemoveCollider(*state);
    while (!bodies.empty())
        RemoveBody(*bodies.back());
}

PhysicsWorld* PhysicsWorld::Current() {
    return current;
}

void PhysicsWorld::ReadSettings() {
    try {
        const Ref<PhysicsSettings> settings = Project::Settings<PhysicsSettings>();
        if (!settings)
            return;
        gravity = settings->gravity;
        for (const LayerPair& pair : settings->ignoredLayerPairs)
            SetLayersCollide(pair.a, pair.b, false);
    } catch (...) {
        Log::CurrentException(nullptr);
    }
}

void PhysicsWorld::Step(Phase phase) {
    switch (phase) {
    case Phase::Physics:
        FixedStep();
        break;
    case Phase::Exit:
        exiting = true;
        break;
    case Phase::Release:
        touching.clear();
        leavings.clear();
        break;
    default:
        break;
    }
}

void PhysicsWorld::SetGravity(Vector3 value) {
    if (!Maths::IsFinite(value)) {
        Log::Error("Physics refused a gravity that is not finite: " + ToString(value));
        return;
    }
    gravity = value;
    world->setGravity(ToBullet(value));
}

void PhysicsWorld::SetLayersCollide(Layer a, Layer b, bool collide) {
    const auto set = [collide](std::uint32_t& row, int bit) { row = collide ? row | (1u << bit) : row & ~(1u << bit); };
    set(layerMatrix[a.index], b.index);
    set(layerMatrix[b.index], a.index);
    RefreshPairs();
}

bool PhysicsWorld::PairIgnored(const Collider& a, const Collider& b) const {
    return !ignoredPairs.empty() && ignoredPairs.contains(KeyOf(a, b));
}

void PhysicsWorld::SetPairIgnored(const Collider& a, const Collider& b, bool ignored) {
    if (ignored)
        ignoredPairs.insert(KeyOf(a, b));
    else
        ignoredPairs.erase(KeyOf(a, b));
    RefreshPairs();
}

bool PhysicsWorld::MayMeet(const Collider& a, const Collider& b) const {
    return LayersCollide(a.Owner().GetLayer(), b.Owner().GetLayer()) && !PairIgnored(a, b);
}

PairKey PhysicsWorld::KeyOf(const Collider& a, const Collider& b) {
    return a.InstanceId() < b.InstanceId() ? PairKey{a.InstanceId(), b.InstanceId()}
                                           : PairKey{b.InstanceId(), a.InstanceId()};
}

void PhysicsWorld::RefreshPairs() {
    // The pair filter is asked only when proxies first overlap: let everything that moves ask again.
    auto& objects = world->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
        if (!IsResting(objects[i]))
            world->refreshBroadphaseProxy(objects[i]);
}

// Notes.

void PhysicsWorld::Want(Collider& collider, bool wanted) {
    ColliderState& state = collider.State();
    state.collider = &collider;
    live.insert(&state);
    if (state.wanted == wanted)
        return;
    state.wanted = wanted;
    if (wanted) {
        colliderNotes.push_back(&state);
        return;
    }
    RaiseExitsOf(collider);
    // Leaving goes at once, so that nothing is kept for it, and a whole scene goes in one pass.
    if (BodyState* body = state.body) {
        RemoveBody(*body);
        bodyNotes.push_back(body);
    } else if (state.inWorld) {
        RemoveCollider(state);
    }
}

void PhysicsWorld::Rebuild(Collider& collider) {
    ColliderState& state = collider.State();
    if (state.wanted)
        colliderNotes.push_back(&state);
}

void PhysicsWorld::PoseChanged(Collider& collider) {
    ColliderState& state = collider.State();
    if (!state.inWorld || state.poseDirty)
        return;
    if (state.body && state.body->writingNow)
        return;
    if (placing == &collider)
        return;
    state.poseDirty = true;
    poseNotes.push_back(&state);
}

void PhysicsWorld::Want(Rigidbody& body, bool wanted) {
    BodyState& state = body.State();
    state.rigidbody = &body;
    if (state.wanted == wanted)
        return;
    state.wanted = wanted;
    if (!wanted && state.inWorld)
        RemoveBody(state);
    bodyNotes.push_back(&state);
}

void PhysicsWorld::RebuildBody(Rigidbody& body) {
    BodyState& state = body.State();
    state.rigidbody = &body;
    bodyNotes.push_back(&state);
}

void PhysicsWorld::PoseChanged(Rigidbody& body) {
    BodyState& state = body.State();
    if (!state.inWorld || state.poseDirty || state.writingNow)
        return;
    state.poseDirty = true;
    bodyPoseNotes.push_back(&state);
}

void PhysicsWorld::Want(Joint& joint, bool wanted) {
    JointState& state = joint.State();
    state.joint = &joint;
    if (std::find(liveJoints.begin(), liveJoints.end(), &state) == liveJoints.end())
        liveJoints.push_back(&state);
    if (state.wanted == wanted)
        return;
    state.wanted = wanted;
    jointNotes.push_back(&state);
}

void PhysicsWorld::Forget(ColliderState& state) {
    if (state.collider)
        touching.EraseIf([&](const auto& entry) {
            return entry.first.first == state.collider->InstanceId() ||
                   entry.first.second == state.collider->InstanceId();
        });
    if (BodyState* body = state.body) {
        // The compound holds this collider's shape: it goes at once and comes back without it.
        RemoveBody(*body);
        bodyNotes.push_back(body);
    }
    if (state.inWorld)
        RemoveCollider(state);
    live.erase(&state);
    Purge(colliderNotes, &state);
    Purge(poseNotes, &state);
}

void PhysicsWorld::Forget(BodyState& state) {
    if (state.inWorld)
        RemoveBody(state);
    Purge(bodyNotes, &state);
    Purge(bodyPoseNotes, &state);
}

void PhysicsWorld::Forget(JointState& state) {
    RemoveJoint(state);
    std::erase(liveJoints, &state);
    Purge(jointNotes, &state);
}

// Catching up.

void PhysicsWorld::Sync() {
    while (!colliderNotes.empty() || !bodyNotes.empty() || !jointNotes.empty()) {
        // Bodies first, as they gather the colliders that belong to them.
        ++syncPass;
        std::vector<BodyState*> bodies;
        std::swap(bodies, bodyNotes);
        for (BodyState* body : bodies)
            if (body->inWorld)
                RemoveBody(*body);
        for (BodyState* body : bodies)
            if (body->wanted && !body->inWorld)
                BuildBody(*body);

        std::vector<ColliderState*> colliders;
        std::swap(colliders, colliderNotes);
        for (ColliderState* state : colliders) {
            if (state->inWorld && state->body) {
                // A part changes with its whole body, unless that was just built from it.
                if (state->body->builtPass != syncPass)
                    bodyNotes.push_back(state->body);
                continue;
            }
            if (state->inWorld)
                RemoveCollider(*state);
            if (!state->wanted)
                continue;
            const Ref<Rigidbody> body = state->collider->AttachedRigidbody();
            if (body && body->State().inWorld && IsPart(*state->collider))
                bodyNotes.push_back(&body->State());
            else
                BuildCollider(*state);
        }

        std::vector<JointState*> joints;
        std::swap(joints, jointNotes);
        for (JointState* joint : joints) {
            RemoveJoint(*joint);
            if (joint->wanted)
                BuildJoint(*joint);
        }
    }
    std::vector<BodyState*> bodyPoses;
    std::swap(bodyPoses, bodyPoseNotes);
    for (BodyState* state : bodyPoses)
        if (state->poseDirty)
            SyncPose(*state);
    std::vector<ColliderState*> poses;
    std::swap(poses, poseNotes);
    for (ColliderState* state : poses)
        if (state->poseDirty)
            SyncPose(*state);
}

bool PhysicsWorld::IsPart(const Collider& collider) {
    return !collider.IsTrigger() && !dynamic_cast<const CharacterController*>(&collider) &&
           !dynamic_cast<const MeshCollider*>(&collider);
}

void PhysicsWorld::BuildCollider(ColliderState& state) {
    Collider& collider = *state.collider;
    state.builtScale = ShapeScale(collider);
    state.shape = MakeShape(collider.Shape(), state.builtScale, state.mesh);
    if (!state.shape)
        return;
    Vector3 position;
    Quaternion rotation;
    ShapePose(collider, position, rotation);
    state.layer = collider.Owner().GetLayer();
    state.object = std::make_unique<btCollisionObject>();
    state.object->setCollisionShape(state.shape.get());
    state.object->setWorldTransform(ToBullet(position, rotation));
    state.object->setUserIndex(ownObject);
    state.object->setUserPointer(&state);
    state.object->setUserIndex2(static_cast<int>(LayerMask::Of(state.layer).bits));
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    const bool moving = collider.AttachedRigidbody() || dynamic_cast<CharacterController*>(&collider);
    if (moving || state.moved)
        flags = btCollisionObject::CF_KINEMATIC_OBJECT;
    if (collider.IsTrigger())
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    state.object->setCollisionFlags(flags);
    world->addCollisionObject(state.object.get(), -1, -1);
    if (moving || state.moved) {
        if (moving)
            state.object->forceActivationState(DISABLE_DEACTIVATION);
        else
            Moved(state);
        Stepped(*world).movers.push_back(state.object.get());
    } else
        state.object->forceActivationState(ISLAND_SLEEPING);
    state.inWorld = true;
    state.poseDirty = false;
}

void PhysicsWorld::RemoveCollider(ColliderState& state) {
    if (state.object) {
        std::erase(Stepped(*world).movers, state.object.get());
        if (state.inWorld)
            world->removeCollisionObject(state.object.get());
        state.object.reset();
    }
    state.shape.reset();
    state.mesh.reset();
    state.inWorld = false;
    state.poseDirty = false;
}

void PhysicsWorld::SyncPose(ColliderState& state) {
    state.poseDirty = false;
    if (!state.inWorld)
        return;
    if (state.body) {
        // A part moved within its body.
        if (ShapeScale(*state.collider) != state.builtScale) {
            bodyNotes.push_back(state.body);
            return;
        }
        Vector3 bodyPosition = state.body->rigidbody->Owner().Position();
        const Quaternion bodyRotation = state.body->rigidbody->Owner().Rotation();
        Vector3 position;
        Quaternion rotation;
        ShapePose(*state.collider, position, rotation);
        const Quaternion inverse = glm::inverse(bodyRotation);
        if (state.body->direct) {
            bodyNotes.push_back(state.body);
            return;
        }
        state.body->compound->updateChildTransform(state.childIndex,
                                                   ToBullet(inverse * (position - bodyPosition), inverse * rotation));
        return;
    }
    if (ShapeScale(*state.collider) != state.builtScale) {
        RemoveCollider(state);
        BuildCollider(state);
        return;
    }
    if (!state.moved && !state.collider->AttachedRigidbody() && !dynamic_cast<CharacterController*>(state.collider)) {
        // Scenery that moves once may move again: from now on it meets triggers and wakes what rests on it.
        state.moved = true;
        RemoveCollider(state);
        BuildCollider(state);
        return;
    }
    Vector3 position;
    Quaternion rotation;
    ShapePose(*state.collider, position, rotation);
    state.object->setWorldTransform(ToBullet(position, rotation));
    world->updateSingleAabb(state.object.get());
    if (state.object->getActivationState() != DISABLE_DEACTIVATION)
        Moved(state);
}

void PhysicsWorld::Moved(ColliderState& state) {
    state.object->forceActivationState(ACTIVE_TAG);
    state.movedAtStep = contactStep;
}

void PhysicsWorld::Moved(BodyState& state) {
    state.body->forceActivationState(ACTIVE_TAG);
    state.movedAtStep = contactStep;
}

void PhysicsWorld::RestStillScenery() {
    // Long enough for the contacts of where it stopped to be found. Resting, it pairs only with what is awake, and a
    // pair of two at rest keeps the contacts it had.
    constexpr std::uint32_t stillSteps = 10;
    for (btCollisionObject* object : Stepped(*world).movers)
        if (object->getActivationState() == ACTIVE_TAG)
            if (const ColliderState* state = StateOf(object); state && contactStep - state->movedAtStep >= stillSteps)
                object->forceActivationState(ISLAND_SLEEPING);
    for (BodyState* state : bodies)
        if (state->rigidbody->IsKinematic() && state->body->getActivationState() == ACTIVE_TAG &&
            contactStep - state->movedAtStep >= stillSteps)
            state->body->forceActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::PlaceController(CharacterController& controller) {
    ColliderState& state = controller.State();
    if (!state.object)
        return;
    const Vector3 centre = FromBullet(state.object->getWorldTransform().getOrigin());
    SceneObject& owner = controller.Owner();
    placing = &controller;
    ScopeGuard done([this] { placing = nullptr; });
    owner.SetPosition(centre - owner.Rotation() * controller.Center());
    // Reading the pose lets a teleport by other code be heard.
    (void)owner.Position();
    world->updateSingleAabb(state.object.get());
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) {
    if (const ColliderState* state = StateOf(object))
        return state->collider;
    if (const BodyState* body = BodyStateOf(object)) {
        if (body->direct)
            return body->parts[0]->collider;
        if (childIndex >= 0 && childIndex < static_cast<int>(body->parts.size()))
            return body->parts[childIndex]->collider;
    }
    return nullptr;
}

} // namespace Engine::PhysicsDetail
