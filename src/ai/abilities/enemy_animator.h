#pragma once

#include "ai/api/animator_ability.h"

namespace Tolbarrows::Game::IA::Enemy::Abilities {

/// The plain enemy animator, with nothing added to the standard one.
class EnemyAnimatorBasic final : public EnemyAnimatorAbility {
public:
    COMPONENT(EnemyAnimatorBasic, EnemyAnimatorAbility);
};

} // namespace Tolbarrows::Game::IA::Enemy::Abilities
