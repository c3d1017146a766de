#pragma once

#include "ai/api/behaviours.h"

#include <map>

namespace Tolbarrows::Game::IA::Enemy::Behaviour {

/// The base of every state behaviour. The base answers each event from its row of the transition table; a concrete
/// behaviour sets its state when it is created.
class EnemyBehaviour : public Component, public virtual IEnemyBehaviour {
protected:
    Ref<IEnemyAnimator> enemyAnimator;

    void SetMyState(State state);
    State GetNextState(Behaviour::Transition stateTransition) const;

public:
    COMPONENT(EnemyBehaviour, Component);

    State MyState() const final;
    bool IsAgressiveBehaviour() const override;
    void SetOnTransition(Behaviour::Transition stateTransition, State nextState) final;
    Task<> BeginBehaviour(Ref<IEnemyAnimator> animator, CancellationToken token) override;
    void SetBehaviourFinished() override;
    Task<State> DoOnTargetReached(CancellationToken token) override;
    Task<State> DoOnSeePlayer(CancellationToken token) override;
    Task<State> DoOnStopSeeingPlayer(CancellationToken token) override;
    Task<State> DoOnAlarm(Vector3 noisePosition, IA::Location noiseLocation, CancellationToken token) override;
    Task<State> DoOnEndState(CancellationToken token) override;
    Task<State> DoOnHearNoise(Vector3 noisePosition, IA::Location noiseLocation, CancellationToken token) override;
    Task<State> DoOnCure(CancellationToken token) override;
    Task<> ForceEndBehaviour() override;

protected:
    bool isAgressiveBehaviour = false;

private:
    std::map<Behaviour::Transition, State> transitionToStateDictionary;
    State myState = State::Patrol;
};

} // namespace Tolbarrows::Game::IA::Enemy::Behaviour
