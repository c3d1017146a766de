#pragma once

#include "prelude.h"

namespace Tolbarrows::Game::IA::Enemy {

/// The enemy's life as the game shell stops it: a pending temporary death can be abandoned.
class IKillableEnemy : public virtual Object {
public:
    /// Raises the enemy's cancel-die notification.
    virtual void CancelDie() = 0;
};

/// Brings back an enemy that died through it. It sits on the enemy or one of its children.
class IEnemyDeathManager : public virtual Object {
public:
    /// Completes at once for an enemy that has not died.
    virtual Task<> BackFromDeath() = 0;
};

} // namespace Tolbarrows::Game::IA::Enemy
