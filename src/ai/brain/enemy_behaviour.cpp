/*
 * Answers each event with the state to run next. The default handlers look up the event's
 * transition in a table that SetOnTransition fills, and a transition without a row falls back to
 * the state given to SetMyState. The provider's lookup at the end goes the other way, from a state
 * to the component that runs it.
 */
#include "ai/api/enemy_behaviour.h"

#include "ai/brain/behaviour_provider.h"

namespace Tolbarrows::Game::IA::Enemy::Behaviour {

void EnemyBehaviour::SetMyState(State state) {
    myState = state;
}

// A missing row means stay: with Patrol as the own state and no SeePlayer row, seeing the player
// answers Patrol.
State EnemyBehaviour::GetNextState(Behaviour::Transition stateTransition) const {
    const auto row = transitionToStateDictionary.find(stateTransition);
    return row == transitionToStateDictionary.end() ? myState : row->second;
}

State EnemyBehaviour::MyState() const {
    return myState;
}

bool EnemyBehaviour::IsAgressiveBehaviour() const {
    return isAgressiveBehaviour;
}

void EnemyBehaviour::SetOnTransition(Behaviour::Transition stateTransition, State nextState) {
    // A second row for the same transition replaces the first.
    transitionToStateDictionary[stateTransition] = nextState;
}

Task<> EnemyBehaviour::BeginBehaviour(Ref<IEnemyAnimator> animator, CancellationToken) {
    enemyAnimator = std::move(animator);
    co_return;
}

void EnemyBehaviour::SetBehaviourFinished() {}

Task<State> EnemyBehaviour::DoOnTargetReached(CancellationToken) {
    co_return GetNextState(Transition::TargetReached);
}

Task<State> EnemyBehaviour::DoOnSeePlayer(CancellationToken) {
    co_return GetNextState(Transition::SeePlayer);
}

Task<State> EnemyBehaviour::DoOnStopSeeingPlayer(CancellationToken) {
    co_return GetNextState(Transition::StopSeeingPlayer);
}

// The noise handler runs to its end first, for its effects alone. Its answer is dropped, so the
// HearNoise row has no say in an alarm.
Task<State> EnemyBehaviour::DoOnAlarm(Vector3 noisePosition, IA::Location noiseLocation, CancellationToken token) {
    co_await DoOnHearNoise(noisePosition, noiseLocation, token);
    co_return GetNextState(Transition::Alarm);
}

Task<State> EnemyBehaviour::DoOnEndState(CancellationToken) {
    co_return GetNextState(Transition::EndState);
}

Task<State> EnemyBehaviour::DoOnHearNoise(Vector3, IA::Location, CancellationToken) {
    co_return GetNextState(Transition::HearNoise);
}

Task<State> EnemyBehaviour::DoOnCure(CancellationToken) {
    co_return GetNextState(Transition::Cure);
}

Task<> EnemyBehaviour::ForceEndBehaviour() {
    OnEndBehaviour();
    co_return;
}

// A matching entry with no component set also ends the search, even when a later entry for the
// same state has one.
Ref<IEnemyBehaviour> BehaviourFromStateProvider::GetEnemyBehaviour(State state) const {
    for (const StateBehaviour& entry : behavioursForStates)
        if (entry.State == state)
            return entry.EnemyBehaviour;
    return {};
}

} // namespace Tolbarrows::Game::IA::Enemy::Behaviour
