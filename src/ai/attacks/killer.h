#pragma once

#include "ai/api/animator_ability.h"
#include "player/api/controls.h"

namespace Tolbarrows::Game::IA::Enemy {

class EnemyPlayerHitter;

/// Kills the target that the enemy sees: the session hears `OnKillPlayerBegin` and `OnPlayerIsDead` for the player
/// only. The enemy's attack clips read `LastTargetKilled` to grab and knock down that target.
class EnemyPlayerKiller final : public Component, public virtual IEnemyPlayerKiller {
    Ref<EnemyPlayerHitter> enemyPlayerHitter;
    Ref<IEnemySeeTarget> seeTarget;
    Ref<ITarget> lastTargetKilled;

public:
    COMPONENT(EnemyPlayerKiller, Component, FIELD(enemyPlayerHitter));

    Ref<ITarget> LastTargetKilled() const override { return lastTargetKilled; }
    Task<> Kill(Ref<IEnemyAnimator> animator, Vector3 originPosition, CancellationToken token) override;

protected:
    void Start() override;
};

/// The attack itself: freezes the player, turns the enemy to the camera, plays the attack and the jump scare and waits
/// until the attack state has played.
class EnemyPlayerHitter : public Component {
protected:
    Ref<Abilities::EnemyAnimatorAbility> enemyAnimatorAbility;
    Ref<IEnemyPlayerKiller> killer;
    Ref<IPlayer> player;
    Ref<IGameInputControllerManager> gameInputControllerManager;
    Ref<ITimeAdapter> timeAdapter;

public:
    COMPONENT(EnemyPlayerHitter, Component, FIELD(enemyAnimatorAbility), SERVICE(player),
              OPTIONAL_SERVICE(gameInputControllerManager), SERVICE(timeAdapter));

    Task<> KillPlayer(Vector3 enemyPosition, CancellationToken token);
    virtual void PlayAttackAnimation();

protected:
    void Start() override;
};

/// An attack that plays one designer clip.
class EnemyPlayerHitterWithClip final : public EnemyPlayerHitter {
    Ref<AnimationClip> clip;

public:
    COMPONENT(EnemyPlayerHitterWithClip, EnemyPlayerHitter, FIELD(clip));

    void PlayAttackAnimation() override;
};

} // namespace Tolbarrows::Game::IA::Enemy
