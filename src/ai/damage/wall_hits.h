#pragma once

#include "ai/api/damage.h"
#include "ai/damage/hitter.h"
#include "app/api/audio.h"
#include "environment/api/hit_contracts.h"
#include "platform/navigation/nav_mesh_agent.h"

namespace Tolbarrows::Game::IA::Enemy {

/// Rammed by a ridden creature: a deadly hit for `diedTime` under its hit animation. A second ram while the enemy is
/// still down is refused without an event.
class HittableByRide final : public Component, public virtual IHittableByRide {
    float diedTime = 0;
    Ref<EnemyHitter> enemyHitter;
    std::string animOnHit;
    bool ragdoll = false;
    bool isHit = false;

public:
    COMPONENT(HittableByRide, Component, FIELD(diedTime), FIELD(enemyHitter), FIELD(animOnHit), FIELD(ragdoll));

    bool IsHit() const override { return isHit; }
    Task<> Hit() override { return Hit(diedTime); }
    Task<> Hit(float time) override;
};

/// The common part of the wall receivers: `OnTemporarilyHitted` is there for listeners and never raised.
class WallHitBase : public Component, public virtual ITackleHitWall {
protected:
    bool hitted = false;

public:
    COMPONENT(WallHitBase, Component);

    Event<float> OnTemporarilyHitted;

    bool Hitted() const override { return hitted; }
};

/// A ridden creature that runs into a wall faster than `speedThresholdToStun`: the ride is stunned and the creature
/// reacts, then ignores walls for `timeToStunAgain` seconds of real time, so that scraping along one stuns it once.
class RideHitWall final : public WallHitBase {
    std::string hitAudioName;
    Ref<NavMeshAgent> agent;
    float speedThresholdToStun = 15;
    float timeToStunAgain = 5;
    Ref<EnemyReactionManager> enemyReaction;
    Ref<IAudioProvider> audioProvider;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(RideHitWall, WallHitBase, FIELD(hitAudioName), FIELD(agent), FIELD(speedThresholdToStun),
              FIELD(timeToStunAgain), FIELD(enemyReaction), SERVICE(audioProvider), SERVICE(ctProvider));

    Task<> HitWall() override;
};

/// A tackle that ends in a wall: the tackle stops at once and the enemy plays its forced reaction.
class TackleHitWall final : public WallHitBase {
    std::string hitAudioName;
    Ref<Abilities::EnemyAnimatorAbility> enemyAnimator;
    Ref<EnemyReactionManager> enemyReaction;
    Ref<IAudioProvider> audioProvider;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(TackleHitWall, WallHitBase, FIELD(hitAudioName), FIELD(enemyAnimator), FIELD(enemyReaction),
              SERVICE(audioProvider), SERVICE(ctProvider));

    Task<> HitWall() override;
};

/// A tackle that ends in a wall: the tackle stops at once and the enemy lies dazed, without a ragdoll, for
/// `disableTime`, then recovers through its state.
class TackleHitWallDisableTemp final : public WallHitBase {
    std::string dieStateName;
    std::string recoverStateName;
    float disableTime = 60;
    std::string hitAudioName;
    Ref<EnemyHitter> enemyHitter;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(TackleHitWallDisableTemp, WallHitBase, FIELD(dieStateName), FIELD(recoverStateName), FIELD(disableTime),
              FIELD(hitAudioName), FIELD(enemyHitter), SERVICE(audioProvider));

    Task<> HitWall() override;
};

/// Plays the forced reaction at every wall hit, with no guard: a hit during a running one starts another.
class TackleHitWallPlayReaction final : public WallHitBase {
    Ref<Abilities::EnemyAnimatorAbility> enemyAnimatorAbility;
    Ref<EnemyReactionManager> enemyReactionManager;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(TackleHitWallPlayReaction, WallHitBase, FIELD(enemyAnimatorAbility), FIELD(enemyReactionManager),
              SERVICE(ctProvider));

    Task<> HitWall() override;
};

} // namespace Tolbarrows::Game::IA::Enemy
