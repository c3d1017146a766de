#pragma once

#include "ai/api/enemy_behaviour.h"

namespace Tolbarrows::Game::IA::Enemy::Behaviour {

/// Which behaviour component runs a state.
struct StateBehaviour {
    Behaviour::State State = Behaviour::State::Patrol;
    Ref<Behaviour::EnemyBehaviour> EnemyBehaviour;

    RECORD(FIELD(State), FIELD(EnemyBehaviour));
};

/// The designer's list of a character's behaviours by state; with two entries for a state the first one counts.
class BehaviourFromStateProvider final : public Component {
    List<StateBehaviour> behavioursForStates;

public:
    COMPONENT(BehaviourFromStateProvider, Component, FIELD(behavioursForStates));

    /// Empty when no entry has the state.
    Ref<IEnemyBehaviour> GetEnemyBehaviour(Behaviour::State state) const;
};

} // namespace Tolbarrows::Game::IA::Enemy::Behaviour
