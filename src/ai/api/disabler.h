#pragma once

#include "ai/api/abilities.h"

namespace Tolbarrows::Game::IA::Enemy {

/// The relay through which hits and disabling switch an enemy's AI off and on; the brain listens to it.
class EnemyDisabler final : public Component {
public:
    COMPONENT(EnemyDisabler, Component);

    Event<> OnDisableAI;
    Event<> OnEnableAI;

    void DisableAI() { OnDisableAI(); }
    void EnableAI() { OnEnableAI(); }
};

} // namespace Tolbarrows::Game::IA::Enemy
