#pragma once

#include "app/api/cancellation.h"
#include "app/api/time_adapter.h"
#include "cutscenes/characters/behaviour.h"

#include "platform/animation/animator.h"
#include "platform/navigation/nav_mesh_agent.h"

namespace Tolbarrows::Game::Character::Abilities {

/// Walks a character to points of the navigation mesh, turns it towards the next corner and reports each arrival once.
/// A stopped ability lets an agent on its way go on, but neither turns it nor reports its arrival.
class CharacterWalkerNavigation : public CharacterAbility {
protected:
    Ref<NavMeshAgent> navMeshAgent;
    float minDistanceToReachDestination = 0.5f;
    float walkSpeed = 1;
    Ref<Behaviour::CharacterBehaviourEvent> onReachDestinationEvent;
    Ref<ITimeAdapter> timeAdapter;
    bool canWalk = true;
    bool walking = false;
    bool paused = false;

    void Update() override;

public:
    COMPONENT(CharacterWalkerNavigation, CharacterAbility, FIELD(navMeshAgent), FIELD(minDistanceToReachDestination),
              FIELD(walkSpeed), FIELD(onReachDestinationEvent), SERVICE(timeAdapter), OPERATION(StopWalking));

    Event<> OnWalkerDestinationReached;

    void BeginAbility() override;
    void StopAbility() override;
    virtual void WalkTo(Vector3 destination);
    virtual void StopWalking();
    /// Stops and refuses destinations for a while of game time; the owner gives a new one afterwards.
    virtual Task<> PauseWalk(float seconds, CancellationToken token);

    bool CanWalk() const { return canWalk; }
    /// False stops the walk first.
    void SetCanWalk(bool value);
    float WalkSpeed() const { return walkSpeed; }
    void SetWalkSpeed(float value) { walkSpeed = value; }
    Ref<NavMeshAgent> Agent() const { return navMeshAgent; }
    bool Walking() const { return walking; }
    bool Paused() const { return paused; }
};

/// Walks straight along a heading, ramping its speed up, until it is blocked or leaves the mesh. It keeps its own
/// switches apart from the base walker's, which `CanWalk` and an inherited `WalkTo` still use; such a walk reports no
/// arrival. The target speed is the walk speed cut to whole metres a second, and the stop threshold is compared with
/// the square of the measured speed.
class CharacterWalkerInDirectionNavigation final : public CharacterWalkerNavigation {
    float accelerationTime = 0.5f;
    float rotationTime = 0.5f;
    float thresholdSpeedToStop = 0.1f;
    float waitBetweenSteps = 0;
    Ref<Behaviour::CharacterBehaviourEvent> onWalkerStoppedWalking;
    Ref<Behaviour::CharacterBehaviourEvent> onWalkerFinishDirection;
    Ref<ITimeAdapter> ownTimeAdapter;
    Ref<ICancellationTokenProvider> ct;
    bool ownCanWalk = true;
    bool ownWalking = false;
    bool ownPaused = false;
    Vector3 prevPosition{0, 0, 0};
    Vector3 currentRotation{0, 0, 0};
    Vector3 currentDirection{0, 0, 0};
    float walkSpeedToApply = 0.1f;

    float TargetSpeed() const;

protected:
    void Update() override;

public:
    COMPONENT(CharacterWalkerInDirectionNavigation, CharacterWalkerNavigation, FIELD(accelerationTime),
              FIELD(rotationTime), FIELD(thresholdSpeedToStop), FIELD(waitBetweenSteps), FIELD(onWalkerStoppedWalking),
              FIELD(onWalkerFinishDirection), SERVICE(ownTimeAdapter), SERVICE(ct), OPERATION(PauseWalking),
              OPERATION(ResumeWalking));

    Event<> OnWalkerStopped;

    CharacterWalkerInDirectionNavigation();

    void BeginAbility() override;
    void StopAbility() override;
    void StopWalking() override;
    Task<> PauseWalk(float seconds, CancellationToken token) override;
    /// Turns to the Euler angles `direction` and walks on along them; the caller does not wait.
    Task<> StartWalk(Vector3 direction, bool makePauseAtStart);
    void PauseWalking() { ownPaused = true; }
    void ResumeWalking() { ownPaused = false; }
    bool WalkingInDirection() const { return ownWalking; }
    float WalkSpeedToApply() const { return walkSpeedToApply; }
};

} // namespace Tolbarrows::Game::Character::Abilities

namespace Tolbarrows::Game::Character {

/// The base of reactions to the arrivals of a walker.
class OnCharacterWalkerDestinationReachedConsequence : public Component {
protected:
    Ref<Abilities::CharacterWalkerNavigation> characterWalkerNavigation;

    void Start() override;

public:
    COMPONENT(OnCharacterWalkerDestinationReachedConsequence, Component, FIELD(characterWalkerNavigation));

    virtual void DoOnDestinationReached() = 0;
};

class ChangeAnimatorBoolParameterOnWalkerDestinationReached final
    : public OnCharacterWalkerDestinationReachedConsequence {
    Ref<Animator> animator;
    std::string parameterName;
    bool state = false;

public:
    COMPONENT(ChangeAnimatorBoolParameterOnWalkerDestinationReached, OnCharacterWalkerDestinationReachedConsequence,
              FIELD(animator), FIELD(parameterName), FIELD(state));

    void DoOnDestinationReached() override;
};

/// Eases a float parameter towards a whole number drawn below `maxValue`, over 0.4 s.
class ChangeAnimatorIntParameterOnWalkerDestinationReached final
    : public OnCharacterWalkerDestinationReachedConsequence {
    Ref<Animator> animator;
    std::string parameterName;
    int maxValue = 1;

public:
    COMPONENT(ChangeAnimatorIntParameterOnWalkerDestinationReached, OnCharacterWalkerDestinationReachedConsequence,
              FIELD(animator), FIELD(parameterName), FIELD(maxValue));

    void DoOnDestinationReached() override;
};

class EnableDisableOnWalkerDestinationReached final : public OnCharacterWalkerDestinationReachedConsequence {
    Ref<SceneObject> objectToRestart;

public:
    COMPONENT(EnableDisableOnWalkerDestinationReached, OnCharacterWalkerDestinationReachedConsequence,
              FIELD(objectToRestart));

    void DoOnDestinationReached() override;
};

/// A new walk speed at each arrival, for the next walk.
class RandomWalkSpeedOnWalkerDestinationReached final : public OnCharacterWalkerDestinationReachedConsequence {
    float minSpeedValue = 1;
    float maxSpeedValue = 3;

public:
    COMPONENT(RandomWalkSpeedOnWalkerDestinationReached, OnCharacterWalkerDestinationReachedConsequence,
              FIELD(minSpeedValue), FIELD(maxSpeedValue));

    void DoOnDestinationReached() override;
};

class PlayAnimationOnWalkerDirectionStopped final : public Component {
    Ref<Abilities::CharacterWalkerInDirectionNavigation> characterWalkerDirection;
    Ref<Animator> animator;
    std::string clipName;

    void HandleStopped();

protected:
    void Awake() override;

public:
    COMPONENT(PlayAnimationOnWalkerDirectionStopped, Component, FIELD(characterWalkerDirection), FIELD(animator),
              FIELD(clipName));
};

} // namespace Tolbarrows::Game::Character
