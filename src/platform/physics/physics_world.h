#pragma once

// The physics module's own view of its world, for its source files alone. It names the library's classes without
// including them.

#include "platform/core/runtime.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/rigidbody.h"

#include <map>
#include <optional>
#include <set>
#include <unordered_map>

class btBroadphaseInterface;
struct btCollisionAlgorithmCreateFunc;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btSphereShape;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class btOverlapFilterCallback;
class btRigidBody;
class btStridingMeshInterface;
class btTypedConstraint;
struct btDefaultMotionState;

class btQuaternion;
class btTransform;
class btVector3;

namespace Engine {
namespace PhysicsDetail {

/// What the library's objects carry in their user index.
enum ObjectKind { ownObject = 1, bodyObject = 2 };

btVector3 ToBullet(Vector3 vector);
btQuaternion ToBullet(Quaternion rotation);
btTransform ToBullet(Vector3 position, Quaternion rotation);
Vector3 FromBullet(const btVector3& vector);
Quaternion FromBullet(const btQuaternion& rotation);

/// The pose of a collider's shape in the world: its object's, moved to the shape's centre. A character controller's
/// capsule stays upright.
void ShapePose(const Collider& collider, Vector3& position, Quaternion& rotation);
/// The object's scale as the shape uses it.
Vector3 ShapeScale(const Collider& collider);
/// Makes the library's shape for a collider at a scale; a mesh also needs its triangles kept.
std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& shape, Vector3 scale,
                                            std::unique_ptr<btStridingMeshInterface>& mesh);

struct ColliderState {
    Collider* collider = nullptr;
    /// Active and enabled, so it belongs in the world.
    bool wanted = false;
    bool inWorld = false;
    /// In the body's compound shape, else with an object of its own.
    BodyState* body = nullptr;
    int childIndex = -1;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btStridingMeshInterface> mesh;
    std::unique_ptr<btCollisionObject> object;
    Vector3 builtScale{1};
    Layer layer;
    /// A collider without a body that has never moved meets only movers, which keeps resting scenery cheap.
    bool moved = false;
    /// The step at which moved scenery last moved: once it has stood still a while it rests again, and its pairs with
    /// what rests too keep the contacts they had.
    std::uint32_t movedAtStep = 0;
    bool poseDirty = false;
};

struct BodyState {
    Rigidbody* rigidbody = nullptr;
    bool wanted = false;
    bool inWorld = false;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> placeholder;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderState*> parts;
    Vector3 velocityBeforeStep{0};
    /// The speed a fast body had when the sweep stopped it short of a surface. Its contacts report it for a few steps,
    /// as the touch comes a step or two after the stop, when the speed into the surface has gone already.
    std::optional<Vector3> impactVelocity;
    int impactSteps = 0;
    /// Kept while the body is rebuilt.
    Vector3 linearVelocity{0};
    Vector3 angularVelocity{0};
    int builtPass = -1;
    /// Its one collider is its shape, without a compound around it.
    bool direct = false;
    /// Its pose is being written back, so its own notes are echoes.
    bool writingNow = false;
    /// Forces and torques wait for the next step, as they act over it.
    Vector3 pendingForce{0};
    Vector3 pendingTorque{0};
    bool poseDirty = false;
    /// The step at which a kinematic body last moved: once it has stood still a while it rests, as moved scenery does.
    std::uint32_t movedAtStep = 0;
};

struct JointState {
    Joint* joint = nullptr;
    bool wanted = false;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyState* bodyA = nullptr;
    BodyState* bodyB = nullptr;
};

/// Two colliders in contact or overlap, keyed in a stable order.
struct PairKey {
    std::uint64_t first;
    std::uint64_t second;
    auto operator<=>(const PairKey&) const = default;
};

struct PairRecord {
    Ref<Collider> a;
    Ref<Collider> b;
    bool trigger = false;
};

struct ContactPoint {
    Vector3 point;
    /// Toward the pair's first collider.
    Vector3 normal;
    float separation;
    /// Applied to the first collider.
    Vector3 impulse;
};

/// A pair that touches, kept from step to step so that a resting contact costs no new record.
struct Touch {
    PairRecord pair;
    std::vector<ContactPoint> points;
    /// The step that last saw it; an older one has ended.
    std::uint32_t seenStep = 0;
    bool entered = false;
    /// Whether a component of either side's objects listens for this kind of contact, as of the count of components
    /// added and the body generation that it was found at.
    bool listened = false;
    std::uint64_t listenersAsOfComponents = 0;
    std::uint64_t listenersAsOfBodies = 0;
};

/// The pairs that touch, walked in the order of their keys so that what they report comes in a stable order, and found
/// by key at once: every point of every contact of a step looks its pair up.
class TouchTable {
public:
    using Ordered = std::map<PairKey, Touch>;

    Ordered::iterator begin() { return ordered.begin(); }
    Ordered::iterator end() { return ordered.end(); }

    Ordered::iterator find(const PairKey& key) {
        const auto found = index.find(key);
        return found == index.end() ? ordered.end() : found->second;
    }
    std::pair<Ordered::iterator, bool> try_emplace(const PairKey& key) {
        if (const auto found = index.find(key); found != index.end())
            return {found->second, false};
        const auto added = ordered.try_emplace(key).first;
        index.emplace(key, added);
        return {added, true};
    }
    Ordered::iterator erase(Ordered::iterator entry) {
        index.erase(entry->first);
        return ordered.erase(entry);
    }
    template <class Predicate>
    void EraseIf(Predicate predicate) {
        for (auto entry = ordered.begin(); entry != ordered.end();)
            entry = predicate(*entry) ? erase(entry) : std::next(entry);
    }
    void clear() {
        index.clear();
        ordered.clear();
    }

private:
    struct Hash {
        std::size_t operator()(const PairKey& key) const noexcept {
            return std::hash<std::uint64_t>()(key.first * 0x9e3779b97f4a7c15ull ^ key.second);
        }
    };

    Ordered ordered;
    std::unordered_map<PairKey, Ordered::iterator, Hash> index;
};

/// The physics system: a Bullet world that mirrors the colliders, bodies and joints of the loaded scenes. Components
/// only take note of their changes; the world catches up before each query and step.
class PhysicsWorld final : public System {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    /// The world if one exists, for components that outlive it at shutdown.
    static PhysicsWorld* Current();

    void Step(Phase phase) override;

    // Notes from components.
    void Want(Collider& collider, bool wanted);
    void Rebuild(Collider& collider);
    void PoseChanged(Collider& collider);
    void Want(Rigidbody& body, bool wanted);
    void RebuildBody(Rigidbody& body);
    void PoseChanged(Rigidbody& body);
    void Want(Joint& joint, bool wanted);
    void Forget(ColliderState& state);
    void Forget(BodyState& state);
    void Forget(JointState& state);

    /// Builds what was noted and moves the library's objects to their objects' poses.
    void Sync();
    /// Notes that moved scenery or a kinematic body moved, which wakes it.
    void Moved(ColliderState& state);
    void Moved(BodyState& state);
    /// Puts moved scenery and kinematic bodies that have stood still long enough back to rest.
    void RestStillScenery();

    btDiscreteDynamicsWorld& World() { return *world; }
    /// The collider behind an object and one of its compound children, or null.
    static Collider* ColliderOf(const btCollisionObject* object, int childIndex);

    /// A collider that joins its body's compound shape rather than standing alone.
    static bool IsPart(const Collider& collider);
    static PairKey KeyOf(const Collider& a, const Collider& b);
    static int DepthOf(const SceneObject& object);

    bool LayersCollide(Layer a, Layer b) const { return (layerMatrix[a.index] & (1u << b.index)) != 0; }
    void SetLayersCollide(Layer a, Layer b, bool collide);
    bool PairIgnored(const Collider& a, const Collider& b) const;
    bool AnyPairIgnored() const { return !ignoredPairs.empty(); }
    void SetPairIgnored(const Collider& a, const Collider& b, bool ignored);
    /// Whether two colliders' objects may touch at all, by layers and ignored pairs.
    bool MayMeet(const Collider& a, const Collider& b) const;

    Vector3 Gravity() const { return gravity; }
    void SetGravity(Vector3 value);

    /// For the character controller: puts its object where its collider now is, without a round trip.
    void PlaceController(CharacterController& controller);

private:
    void ReadSettings();
    void BuildCollider(ColliderState& state);
    void RemoveCollider(ColliderState& state);
    void BuildBody(BodyState& state);
    void RemoveBody(BodyState& state);
    void BuildJoint(JointState& state);
    void RemoveJoint(JointState& state);
    void SyncPose(ColliderState& state);
    void SyncPose(BodyState& state);
    void RefreshPairs();
    void FixedStep();
    void ApplyPendingForces();
    /// Where each body stood before the step, for the sweep of the fast ones after it.
    std::vector<btVector3> PosesBeforeStep() const;
    void StopFastBodiesAtWhatTheyMet(const std::vector<btVector3>& before);
    void WriteBackBodies();
    void ReportContacts();
    /// Ends the contacts and overlaps of a collider that leaves the world; their exits are heard at the next step.
    void RaiseExitsOf(Collider& collider);

    std::unique_ptr<btCollisionConfiguration> configuration;
    /// How a trigger meets a convex shape: by whether they overlap, not how deep.
    std::unique_ptr<btCollisionAlgorithmCreateFunc> triggerOverlaps;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btConstraintSolver> solver;
    std::unique_ptr<btOverlapFilterCallback> filter;
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    std::uint32_t layerMatrix[Layer::count];
    std::set<PairKey> ignoredPairs;
    Vector3 gravity{0, -9.81f, 0};

    // Notes, in the order they came, so that a replay builds the same world.
    std::vector<ColliderState*> colliderNotes;
    std::vector<BodyState*> bodyNotes;
    std::vector<JointState*> jointNotes;
    std::vector<ColliderState*> poseNotes;
    std::vector<BodyState*> bodyPoseNotes;
    std::vector<JointState*> waitingJoints;
    /// The bodies in the world, in the order they came.
    std::vector<BodyState*> bodies;
    std::set<ColliderState*> live;
    std::vector<JointState*> liveJoints;
    int syncPass = 0;

    TouchTable touching;
    /// What the sweep stopped a fast body at this step. The body may slide off it before the library sees them touch,
    /// so the meeting is a contact of the step itself.
    struct SweptMeeting {
        Collider* mover;
        Collider* met;
        ContactPoint point;
    };
    std::vector<SweptMeeting> sweptMeetings;
    std::uint32_t contactStep = 0;
    std::vector<PairRecord> leavings;
    CharacterController* placing = nullptr;
    /// The scenes are going: nobody hears of overlaps that end now.
    bool exiting = false;
};

} // namespace PhysicsDetail
} // namespace Engine
