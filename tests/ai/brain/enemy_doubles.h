#pragma once

#include "ai/api/abilities.h"
#include "ai/api/targets.h"
#include "player/api/player.h"
#include "support/engine_test.h"

namespace Engine {
// A forward declaration is enough because the header names the type just inside a Ref; the source
// file includes the full definition.
class NavMeshAgent;
}

namespace Testing {

using namespace Tolbarrows::Game::IA;
using namespace Tolbarrows::Game::IA::Enemy;

/// A walker on the real navigation mesh that reports arrival in every frame it stands near its destination.
class TestWalker final : public Component, public virtual IEnemyWalker {
public:
    COMPONENT(TestWalker, Component);

    Vector3 Destination() const override;
    Vector3 Position() const override { return Owner().Position(); }
    float Speed() const override { return 0; }
    // The speeds are constants and their setters do nothing: after SetWalkSpeed(5) this still
    // returns 2.
    float WalkSpeed() const override { return 2; }
    void SetWalkSpeed(float) override {}
    float RunSpeed() const override { return 4; }
    void SetRunSpeed(float) override {}
    float CrouchSlowSpeed() const override { return 1; }
    void SetCrouchSlowSpeed(float) override {}
    float CrouchFastSpeed() const override { return 2; }
    void SetCrouchFastSpeed(float) override {}
    float RemainingDistanceToDestination() const override;
    bool IsRunning() const override { return running; }
    Task<> MoveToTransform(Ref<Transform> transform, Location) override;
    void MoveToTransformInstant(Ref<Transform> transform) override;
    // Both smooth versions jump at once like MoveToTransform; the duration argument of the other
    // one is ignored.
    Task<> MoveToTransformSmooth(Ref<Transform> transform) override { return MoveToTransform(transform, {}); }
    Task<> MoveToPosition(Vector3 position) override;
    void MoveToPositionInstant(Vector3 position) override;
    // Repeats the last gait, which is walking until a run has been asked for.
    void BeginAbility() override { BeginAbility(running); }
    void BeginAbility(bool run) override;
    void StopAbility() override;
    void OnStartCrouching() override {}
    void OnStopCrouching() override {}
    void OnStartClimbing() override {}
    void OnStopClimbing() override {}
    // Dying is just counted. It does not stop the agent or clear walking, so a test can tell
    // whether the brain called StopAbility itself.
    void OnDie() override { ++deaths; }
    void OnResurrect() override {}
    void SetDestination(const NavMeshPath& path, Vector3 position) override;
    Task<> MoveToTransformSmooth(Ref<Transform> transform, float) override { return MoveToTransform(transform, {}); }
    void SetDestination(Vector3 targetPosition) override;
    void LookAtPositionInstant(Vector3) override {}

    // Gates the arrival event in Update: set by BeginAbility, cleared by StopAbility.
    bool walking = false;
    // Survives StopAbility, so IsRunning can be true for a walker that stands still.
    bool running = false;
    int deaths = 0;
    // Counts calls to both SetDestination overloads, including repeats of the same goal; warps are
    // not counted.
    int destinations = 0;

protected:
    void Update() override;

private:
    // Looks the agent up on each call and keeps no reference. The owner must carry a NavMeshAgent,
    // since almost every movement call goes through here.
    Ref<NavMeshAgent> Agent() const;
};

// Asks the owner's NavMeshAgent for the path and returns it as the agent filled it. Whether the
// path reaches the target is not checked here, so callers must look at the path itself.
class TestPathCalculator final : public Component, public virtual IPathCalculator {
public:
    COMPONENT(TestPathCalculator, Component);

    NavMeshPath CalculatePath(Vector3 targetPosition) override;
    void Init() override {}
};

/// An animator that drives the walker and counts what it was asked.
class TestAnimator final : public Component, public virtual IEnemyAnimator, public virtual IDeactivatable {
public:
    COMPONENT(TestAnimator, Component);

    Ref<IEnemyWalker> EnemyWalker() const override { return walker; }
    Ref<Transform> TransformToCatchPlayer() const override { return catchTransform; }
    void SetTransformToCatchPlayer(Ref<Transform> transform) override { catchTransform = transform; }
    // Empty, as no engine animator stands behind this double; code that needs animation states
    // cannot be tested with it.
    Ref<::Engine::Animator> Animator() const override { return {}; }
    bool InteractingWithPlayer() const override { return false; }
    void SetInteractingWithPlayer(bool) override {}
    bool Running() const override { return run; }
    // Until this is called walker is empty, and starting or stopping raises the counters but moves
    // nothing.
    void Init(Ref<IEnemyWalker> enemyWalker) override { walker = enemyWalker; }
    // Goes through StopWalking, so it also adds to stops.
    void StopToInteract() override { StopWalking(); }
    void StopWalking() override;
    void StartWalking(bool running) override;
    // Starts again with the last gait, as StopWalking leaves run unchanged.
    void StartWalking() override { StartWalking(run); }
    Task<> SeePlayerReaction(CancellationToken) override;
    void Sleep() override { ++sleeps; }
    void StartCrouching() override {}
    void StopCrouching() override {}
    void StartClimbing(bool) override {}
    void StopClimbing() override {}
    Task<> GetUp(CancellationToken) override;
    void Rest() override {}
    void OnResurrect() override {}
    // The custom animations succeed at once without playing the clips, so a brain that awaits one
    // goes straight on.
    Task<bool> PlayCustomAnimation(List<Ref<AnimationClip>>, bool) override { co_return true; }
    Task<bool> PlayCustomAnimation(List<Ref<AnimationClip>>, bool, float) override { co_return true; }
    Task<bool> StopAtTransformAndPlayCustomAnimation(Ref<Transform>, List<Ref<AnimationClip>>, bool, float) override {
        co_return true;
    }
    bool Disabled() const override { return disabled; }
    // The value is stored and reported, no more: a disabled animator still starts and stops the
    // walker.
    void SetDisabled(bool value) override { disabled = value; }

    Ref<IEnemyWalker> walker;
    Ref<Transform> catchTransform;
    bool run = false;
    bool disabled = false;
    int starts = 0;
    int stops = 0;
    int reactions = 0;
    int sleeps = 0;
    /// Seconds of game time that the reaction and the get-up last.
    float reactionSeconds = 0;
};

/// Sight that reports in every frame while begun, as the real one does.
class TestSight final : public Component, public virtual IEnemySeeTarget {
public:
    COMPONENT(TestSight, Component, FIELD(target));

    void BeginAbility() override { begun = true; }
    void StopAbility() override { begun = false; }
    void ModifySeeAngle(float) override {}
    // Answers from the flag alone, even before BeginAbility; just the events in Update depend on
    // begun.
    bool SeeTarget() const override { return seesPlayer; }
    Ref<ITarget> CurrentTarget() const override { return target; }
    Ref<Transform> OriginPoint() const override { return Owner(); }
    float MaxDistanceToSee() const override { return 10; }
    void SetMaxDistanceToSee(float) override {}
    float AngleToSee() const override { return 60; }
    void SetAngleToSee(float) override {}

    // While set, each Update fires one event, seen or lost according to seesPlayer. It repeats
    // every frame and not just on a change, so handlers must bear repeated calls.
    bool begun = false;
    bool seesPlayer = false;
    // Independent of seesPlayer: CurrentTarget returns it even while nothing is seen, and seeing
    // with no target set yields an empty one. A test that shows the player to the brain sets both.
    Ref<ITarget> target;

protected:
    void Update() override;
};

/// Hearing that a test makes hear; it counts the brain's registrations.
class TestHearing final : public Component, public virtual IEnemyListenNoiseAbility {
public:
    COMPONENT(TestHearing, Component);

    void BeginAbility() override { listening = true; }
    void StopAbility() override { listening = false; }
    void ModifyNoiseDistance(float) override {}
    float MinDistanceToHear() const override { return 0; }
    void SetMinDistanceToHear(float) override {}
    float MaxDistanceToHear() const override { return 30; }
    void SetMaxDistanceToHear(float) override {}
    /// Answers whether it was heard.
    bool Hear(Vector3 position, Location location, bool alarm = false);

    // False at first, so Hear returns false and fires nothing until the brain calls BeginAbility.
    bool listening = false;
};

/// A life that a test ends and gives back.
class TestKillable final : public Component, public virtual IKillable {
public:
    COMPONENT(TestKillable, Component);

    bool IsAlive() const override { return alive; }
    // Changes the flag without an event, unlike Die and BackFromDead, so listeners do not learn of
    // it.
    void SetIsAlive(bool value) override { alive = value; }
    bool CanBeKilled() const override { return true; }
    void SetCanBeKilled(bool) override {}
    // Makes the enemy alive again without OnResurrect; the token is not used.
    void Init(CancellationToken) override { alive = true; }
    Task<> Die(bool, float) override;
    void Die(bool) override;
    Task<> BackFromDead(bool) override;

    bool alive = true;
};

/// The player's target: its feet are its object.
class TestTarget final : public Component, public virtual ITarget {
public:
    COMPONENT(TestTarget, Component);

    bool IsVisible() const override { return true; }
    void SetIsVisible(bool) override {}
    bool Alive() const override { return true; }
    int MaskedToEnemiesWithLevel() const override { return 0; }
    void SetMaskedToEnemiesWithLevel(int) override {}
    // Catching is allowed whatever the transforms and the layer mask, so no line of sight or
    // distance is tested here.
    bool CanBeCatched(Ref<Transform>, Ref<Transform>, Ref<Transform>, LayerMask) override { return true; }
    void OnCatch(Ref<Transform>) override {}
    void OnHit() override {}
    void FinishCatch() override {}
    // The same point as the feet, with no offset for height.
    Ref<Transform> CheckPosition() const override { return Owner(); }
    Ref<Transform> FeetPosition() const override { return Owner(); }
    Ref<::Engine::Collider> Collider() const override { return {}; }
};

} // namespace Testing

namespace Testing {

/// A player that stands still; tests switch whether it can move.
class TestPlayer final : public Service, public virtual IPlayer {
public:
    DESCRIBE(Service);

    bool CanBeCatched() const override { return true; }
    void SetCanBeCatched(bool) override {}
    bool CanBeStunned() const override { return true; }
    void SetCanBeStunned(bool) override {}
    // This and the other part getters return empty references, so code under test must not reach
    // through the player to its camera, movement or items.
    Ref<IPlayerCamera> PlayerCamera() const override { return {}; }
    Ref<IPlayerMovement> PlayerMovement() const override { return {}; }
    Ref<IPlayerAnimator> PlayerAnimator() const override { return {}; }
    Ref<IItemsGrabber> ItemsGrabber() const override { return {}; }
    Ref<IItemsSelector> ItemsSelector() const override { return {}; }
    Ref<IItemsInteractor> ItemsInteractor() const override { return {}; }
    Ref<IItemsCrafter> ItemsCrafter() const override { return {}; }
    Ref<IWeaponsRecharger> WeaponsRecharger() const override { return {}; }
    bool CanMove() const override { return canMove; }
    void SetCanMove(bool value) override { canMove = value; }
    bool CanLook() const override { return true; }
    void SetCanLook(bool) override {}
    bool IsStanding() const override { return true; }
    bool Alive() const override { return true; }
    float Speed() const override { return 0; }
    void SetHeightModifier(float) override {}
    Ref<::Tolbarrows::Game::IA::ZoneDetector> ZoneDetector() const override { return {}; }
    // Empty until a test assigns target; binding the player does not create one.
    Ref<ITarget> TargetBehaviour() const override { return target; }
    Ref<Transform> PlayerTransform() const override { return {}; }
    // The tasks below end at once and change nothing: the player is neither spawned, moved nor
    // turned.
    Task<> Spawn(Ref<Transform>, bool, CancellationToken) override { co_return; }
    Task<> StandUp(CancellationToken) override { co_return; }
    Task<> BendDown(CancellationToken) override { co_return; }
    bool CanStandup() override { return true; }
    Task<> MoveTo(List<Ref<Transform>>, CancellationToken) override { co_return; }
    Task<> MoveTo(Vector3, float, Curve, CancellationToken) override { co_return; }
    void Teleport(Ref<Transform>) override {}
    Task<> LookAt(Vector3, CancellationToken) override { co_return; }
    Task<> JumpScare(Vector3, CancellationToken) override { co_return; }
    void GetHit() override {}
    void Reset() override {}
    void Restart() override {}
    void Catch(Ref<Transform>, Vector3) override {}
    void Free() override {}
    void RestoreFall() override {}
    void ForceDeath() override {}
    void ForceDeathWithoutDieEvent() override {}
    void CallDiedEvent() override {}
    void Stun(bool) override {}
    void OnShoot(std::string) override {}
    void ChangeHeighModifierInstant(float) override {}

    // Switched directly or through SetCanMove; both reach the same flag that the code under test
    // reads.
    bool canMove = true;
    Ref<ITarget> target;
};

} // namespace Testing
