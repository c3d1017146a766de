#pragma once

#include "ai/api/brain.h"

namespace Tolbarrows::Game::Player {

/// An enemy brain and whether it is chasing the player. The detector itself keeps no such records.
struct EnemyChasingPlayerStatus {
    explicit EnemyChasingPlayerStatus(Ref<IA::Enemy::IAI> enemy) : EnemyAI(std::move(enemy)) {}

    Ref<IA::Enemy::IAI> EnemyAI;
    bool Chasing = false;
};

/// Tells when the player is being chased, for the music and the level. A chase ends after a quiet countdown, on
/// `StopChase`, or at once when a chasing enemy is electrocuted or hit.
class IPlayerChaseDetector : public virtual Object {
public:
    Event<> OnStartChase;
    Event<> OnEndChase;

    /// Watches those of the enemies that carry the chase-music ability. The token is not used.
    virtual void Initialize(List<Ref<SceneObject>> enemiesAIs, CancellationToken token) = 0;
    virtual void StopChase() = 0;
};

} // namespace Tolbarrows::Game::Player
