#pragma once

#include "ai/api/abilities.h"

namespace Tolbarrows::Game::IA::Enemy::Behaviour {

/// The states of a brain. The same values give a character's initial state and the states that level hooks force.
ENUM(State, Patrol = 0, FollowPlayer = 1, GoToCheckLocation = 2, AggressiveGoToCheckLocation = 3, LookForPlayer = 4,
     Rest = 5, InDrugs = 6);

/// The brain's events that ask the current behaviour for the next state. No event asks `Cure`.
ENUM(Transition, SeePlayer = 0, StopSeeingPlayer = 1, HearNoise = 2, Alarm = 3, TargetReached = 4, EndState = 5,
     Cure = 6);

/// One row of the designer's transition table on the brain. A table holds at most one row per state and transition.
struct StateTransitionState {
    State fromState = State::Patrol;
    Behaviour::Transition transition = Behaviour::Transition::SeePlayer;
    State toState = State::Patrol;

    RECORD(FIELD(fromState), FIELD(transition), FIELD(toState));
};

/// One state of a brain. Each `DoOn...` answers the next state; a different state makes the brain swap behaviours.
class IEnemyBehaviour : public virtual Object {
public:
    /// The behaviour wants the character to walk to this position.
    Event<Vector3> OnTargetNewPositionFound;
    Event<> OnEndBehaviour;
    /// Sight, catching and tackling on.
    Event<> OnOpenEyes;
    Event<> OnCloseEyes;

    virtual State MyState() const = 0;
    virtual bool IsAgressiveBehaviour() const = 0;
    virtual void SetOnTransition(Behaviour::Transition stateTransition, State nextState) = 0;
    virtual Task<> BeginBehaviour(Ref<IEnemyAnimator> enemyAnimator, CancellationToken token) = 0;
    virtual void SetBehaviourFinished() = 0;
    virtual Task<State> DoOnTargetReached(CancellationToken token) = 0;
    virtual Task<State> DoOnSeePlayer(CancellationToken token) = 0;
    virtual Task<State> DoOnStopSeeingPlayer(CancellationToken token) = 0;
    virtual Task<State> DoOnAlarm(Vector3 noisePosition, IA::Location noiseLocation, CancellationToken token) = 0;
    virtual Task<State> DoOnEndState(CancellationToken token) = 0;
    virtual Task<State> DoOnHearNoise(Vector3 noisePosition, IA::Location noiseLocation, CancellationToken token) = 0;
    virtual Task<State> DoOnCure(CancellationToken token) = 0;
    virtual Task<> ForceEndBehaviour() = 0;
};

/// Resting behaviours; scene companions switch objects and animator flags on their events.
class IEnemyRestBehaviour : public virtual IEnemyBehaviour {
public:
    Event<> OnStartResting;
    Event<> OnStopResting;
};

/// Something that steps through a list as the level advances, such as a resting character's animations.
class IProgressableBehaviour : public virtual Object {
public:
    /// The next step, after the last the first.
    virtual void Progress() = 0;
    /// Goes to that step; a step that the list does not have leaves it where it is.
    virtual void Progress(int _progressValue) = 0;
};

/// A behaviour that is told where to walk next.
class IDestinationSettable : public virtual Object {
public:
    virtual void SetNextDestination(Ref<::Engine::Transform> destinationTransform) = 0;
};

class IEnemyPatrolBehaviour : public virtual IEnemyBehaviour {
public:
    Event<float> OnPatrolHearNoise;
    Event<> OnBeginPatrol;
    Event<> OnReachPatrolWaypoint;
};

class IEnemyFollowPlayerBehaviour : public virtual IEnemyBehaviour {
public:
    Event<> OnSeePlayerReaction;
    Event<> OnStartFollowingPlayer;
    Event<> OnStopFollowingPlayer;

    /// Chasing the player now.
    virtual bool FollowingPlayer() const = 0;
};

class IEnemyLookForPlayerBehaviour : public virtual IEnemyBehaviour {
public:
    /// Searching for the player now.
    virtual bool LookingForPlayer() const = 0;
};

/// Marks the behaviours that walk to a heard noise and look around.
class IEnemyGoToCheckLocationBehaviour : public virtual Object {};

} // namespace Tolbarrows::Game::IA::Enemy::Behaviour
