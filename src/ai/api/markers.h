#pragma once

#include "prelude.h"

namespace Tolbarrows::Game::IA::Enemy {

/// Marks the child object at an enemy's eyes, for abilities whose own eyes are not set.
class EnemyEyesReference final : public Component {
public:
    COMPONENT(EnemyEyesReference, Component);
};

} // namespace Tolbarrows::Game::IA::Enemy
