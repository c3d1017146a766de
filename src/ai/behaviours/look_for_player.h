#pragma once

#include "ai/api/enemy_behaviour.h"

namespace Tolbarrows::Game::IA::Enemy::Behaviour {

/// The search after a lost player: one walk, with open eyes, to a place next to where the walker was heading.
class EnemyLookForPlayerBehaviour final : public EnemyBehaviour, public virtual IEnemyLookForPlayerBehaviour {
    Ref<IZonesDataProvider> zonesDataProvider;

public:
    COMPONENT(EnemyLookForPlayerBehaviour, EnemyBehaviour, SERVICE(zonesDataProvider));

    bool LookingForPlayer() const override { return lookingForPlayer; }
    Task<> BeginBehaviour(Ref<IEnemyAnimator> animator, CancellationToken token) override;
    Task<State> DoOnSeePlayer(CancellationToken token) override;
    Task<State> DoOnTargetReached(CancellationToken token) override;
    Task<State> DoOnHearNoise(Vector3 noisePosition, IA::Location noiseLocation, CancellationToken token) override;
    void SetBehaviourFinished() override { lookingForPlayer = false; }

protected:
    void Awake() override;

private:
    Ref<IZoneDetector> zoneDetector;
    Vector3 playerLastSeenPosition{};
    bool lookingForPlayer = false;
};

} // namespace Tolbarrows::Game::IA::Enemy::Behaviour
