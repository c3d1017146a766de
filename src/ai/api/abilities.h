#pragma once

#include "ai/api/zones.h"

namespace Engine {
class AnimationClip;
class Animator;
class NavMeshPath;
} // namespace Engine

namespace Tolbarrows::Game::IA::Enemy {

class ITarget;

/// An ability that the brain switches on and off. A stopped brain stops every ability on its object.
class IAbility : public virtual Object {
public:
    virtual void BeginAbility() = 0;
    virtual void StopAbility() = 0;
};

/// Moves an enemy on the navigation mesh.
class IEnemyWalker : public virtual IAbility {
public:
    /// Within the arrival distance of the destination.
    Event<> OnWalkingDestinationReached;
    /// Metres a second.
    Event<float> OnWalkSpeedUpdated;

    virtual Vector3 Destination() const = 0;
    virtual Vector3 Position() const = 0;
    virtual float Speed() const = 0;
    virtual float WalkSpeed() const = 0;
    virtual void SetWalkSpeed(float speed) = 0;
    virtual float RunSpeed() const = 0;
    virtual void SetRunSpeed(float speed) = 0;
    virtual float CrouchSlowSpeed() const = 0;
    virtual void SetCrouchSlowSpeed(float speed) = 0;
    virtual float CrouchFastSpeed() const = 0;
    virtual void SetCrouchFastSpeed(float speed) = 0;
    virtual float RemainingDistanceToDestination() const = 0;
    virtual bool IsRunning() const = 0;
    virtual Task<> MoveToTransform(Ref<::Engine::Transform> transformToMove, IA::Location location) = 0;
    virtual void MoveToTransformInstant(Ref<::Engine::Transform> transformToMove) = 0;
    virtual Task<> MoveToTransformSmooth(Ref<::Engine::Transform> transformToMove) = 0;
    virtual Task<> MoveToPosition(Vector3 position) = 0;
    virtual void MoveToPositionInstant(Vector3 position) = 0;
    virtual void BeginAbility(bool run) = 0;
    using IAbility::BeginAbility;
    virtual void OnStartCrouching() = 0;
    virtual void OnStopCrouching() = 0;
    virtual void OnStartClimbing() = 0;
    virtual void OnStopClimbing() = 0;
    virtual void OnDie() = 0;
    virtual void OnResurrect() = 0;
    virtual void SetDestination(const NavMeshPath& path, Vector3 position) = 0;
    virtual Task<> MoveToTransformSmooth(Ref<::Engine::Transform> transformToMove, float movementTime) = 0;
    /// The agent plans its own path.
    virtual void SetDestination(Vector3 targetPosition) = 0;
    virtual void LookAtPositionInstant(Vector3 positionToLookAt) = 0;
};

/// Plans navigation paths for an enemy.
class IPathCalculator : public virtual Object {
public:
    virtual NavMeshPath CalculatePath(Vector3 targetPosition) = 0;
    virtual void Init() = 0;
};

class ISeeAbility : public virtual Object {
public:
    virtual void ModifySeeAngle(float modifier) = 0;
};

/// An enemy's sight. When and how often its events fire depends on the component.
class IEnemySeeTarget : public virtual IAbility, public virtual ISeeAbility {
public:
    Event<> OnTargetSeen;
    Event<> OnTargetLost;

    /// The target was in sight at the last check.
    virtual bool SeeTarget() const = 0;
    /// May be empty.
    virtual Ref<ITarget> CurrentTarget() const = 0;
    /// The eyes: the origin of the view cone and of the sight ray.
    virtual Ref<::Engine::Transform> OriginPoint() const = 0;
    virtual float MaxDistanceToSee() const = 0;
    virtual void SetMaxDistanceToSee(float metres) = 0;
    /// Half-angle of the view cone, in degrees.
    virtual float AngleToSee() const = 0;
    virtual void SetAngleToSee(float degrees) = 0;
};

/// A target whose `MaskedToEnemiesWithLevel` is this value or more is ignored.
class ITargetMasker : public virtual Object {
public:
    virtual int MaskTargetToLevel() const = 0;
    virtual void SetMaskTargetToLevel(int level) = 0;
};

class INoiseListener : public virtual Object {
public:
    virtual void ModifyNoiseDistance(float modifier) = 0;
};

/// An enemy's hearing. Both events carry the noise's position and location.
class IEnemyListenNoiseAbility : public virtual IAbility, public virtual INoiseListener {
public:
    Event<Vector3, IA::Location> OnHearNoise;
    Event<Vector3, IA::Location> OnHearAlarm;

    virtual float MinDistanceToHear() const = 0;
    virtual void SetMinDistanceToHear(float metres) = 0;
    virtual float MaxDistanceToHear() const = 0;
    virtual void SetMaxDistanceToHear(float metres) = 0;
};

/// An enemy's animations and the reactions that play them.
class IEnemyAnimator : public virtual Object {
public:
    /// An attack animation starts.
    Event<> OnTryCatchPlayer;
    /// Stopped walking while alive.
    Event<> OnStopWalking;
    Event<> OnStopWhenSeePlayer;
    Event<> OnStopToInteract;
    /// The length of the custom clip that starts, in seconds.
    Event<float> OnPlayCustomClip;

    virtual Ref<IEnemyWalker> EnemyWalker() const = 0;
    virtual Ref<::Engine::Transform> TransformToCatchPlayer() const = 0;
    virtual void SetTransformToCatchPlayer(Ref<::Engine::Transform> transform) = 0;
    virtual Ref<::Engine::Animator> Animator() const = 0;
    /// True while a stunner holds the player.
    virtual bool InteractingWithPlayer() const = 0;
    virtual void SetInteractingWithPlayer(bool interacting) = 0;
    virtual bool Running() const = 0;
    virtual void Init(Ref<IEnemyWalker> enemyWalker) = 0;
    virtual void StopToInteract() = 0;
    virtual void StopWalking() = 0;
    virtual void StartWalking(bool run) = 0;
    /// With the last run flag.
    virtual void StartWalking() = 0;
    virtual Task<> SeePlayerReaction(CancellationToken token) = 0;
    virtual void Sleep() = 0;
    virtual void StartCrouching() = 0;
    virtual void StopCrouching() = 0;
    virtual void StartClimbing(bool climbUp) = 0;
    virtual void StopClimbing() = 0;
    virtual Task<> GetUp(CancellationToken token) = 0;
    virtual void Rest() = 0;
    virtual void OnResurrect() = 0;
    virtual Task<bool> PlayCustomAnimation(List<Ref<AnimationClip>> clips, bool walk) = 0;
    virtual Task<bool> PlayCustomAnimation(List<Ref<AnimationClip>> clips, bool walk, float time) = 0;
    virtual Task<bool> StopAtTransformAndPlayCustomAnimation(Ref<::Engine::Transform> transformWhereStop,
                                                             List<Ref<AnimationClip>> clips, bool walk,
                                                             float animationTime) = 0;
};

/// The "disabled" switch of an enemy's animator, flipped by hits and temporary disabling.
class IDeactivatable : public virtual Object {
public:
    virtual bool Disabled() const = 0;
    virtual void SetDisabled(bool disabled) = 0;
};

class IClimb : public virtual Object {
public:
    virtual void StartAbility() = 0;
};

class ICrouch : public virtual Object {
public:
    virtual void StartAbility() = 0;
};

/// Why a body went limp.
ENUM(DieReason, GENERAL = 0);

/// A body that can go limp and come back under animation.
class IRagdoll : public virtual Object {
public:
    virtual void EnableRagdoll() = 0;
    virtual void EnableRagdoll(DieReason reason) = 0;
    /// Back to the rest pose, under animation control again.
    virtual void RestoreRagdoll() = 0;
    /// Prepares the bones.
    virtual void Initialize() = 0;
};

/// The base of an enemy's reactions; the task of `ManageEnemyReaction` ends when the reaction is over.
class EnemyReactionManager : public Component {
public:
    Event<> OnReact;
    /// Not raised when the reaction was interrupted.
    Event<> OnEndReaction;

    COMPONENT(EnemyReactionManager, Component);

    virtual Task<> ManageEnemyReaction(CancellationToken token) = 0;
};

} // namespace Tolbarrows::Game::IA::Enemy
