#pragma once

#include "ai/api/animator_ability.h"
#include "ai/api/disabler.h"
#include "ai/damage/killable.h"
#include "app/api/localization.h"
#include "ui/api/canvas_root.h"

namespace Tolbarrows::Game::IA::Enemy {

/// Performs an enemy's deaths and returns, and remembers the last death so that the enemies starter can undo it.
/// During the wait before the ragdoll the life still counts the enemy as alive.
class EnemyDeathManager final : public Component {
    Ref<ITimeAdapter> timeAdapter;
    bool canResurrect = true;
    Ref<Abilities::EnemyAnimatorAbility> lastEnemyAnimator;
    Ref<KillableEnemy> lastKillableEnemy;
    Ref<EnemyDisabler> lastEnemyDisabler;
    bool lastWasRagdoll = true;

public:
    COMPONENT(EnemyDeathManager, Component, SERVICE(timeAdapter));

    Task<> Die(float secondsToWaitBeforeRagdoll, bool ragdol, float diedTime,
               Ref<Abilities::EnemyAnimatorAbility> enemyAnimator, Ref<KillableEnemy> killable,
               Ref<EnemyDisabler> enemyDisabler);
    Task<> BackFromDeath(bool playWalk, bool wasRagdoll, Ref<Abilities::EnemyAnimatorAbility> enemyAnimator,
                         Ref<KillableEnemy> killable, Ref<EnemyDisabler> enemyDisabler);
    Task<> BackFromDeath();
    void DieForever() { canResurrect = false; }
    bool CanResurrect() const { return canResurrect; }
};

/// The single entry of harm into an enemy: one operation per way of animating the hit. Every operation refuses while
/// the enemy or the player is dead.
class EnemyHitter : public Component {
protected:
    Ref<Abilities::EnemyAnimatorAbility> enemyAnimatorAbility;
    Ref<EnemyDisabler> enemyDisabler;
    Ref<KillableEnemy> killableEnemy;
    Ref<EnemyDeathManager> enemyDeath;
    Ref<AnimationClip> killedClip;
    float secondsToWaitBeforeRagdoll = 2;
    Ref<IPlayer> player;
    Ref<ITimeAdapter> timeAdapter;
    Ref<ICancellationTokenProvider> ctProvider;
    float recoverAnimationTime = 3;

public:
    COMPONENT(EnemyHitter, Component, FIELD(enemyAnimatorAbility), FIELD(enemyDisabler), FIELD(killableEnemy),
              FIELD(enemyDeath), FIELD(killedClip), FIELD(secondsToWaitBeforeRagdoll), SERVICE(player),
              SERVICE(timeAdapter), SERVICE(ctProvider), FIELD(recoverAnimationTime));

    /// With the death time, at the start of a hit with a ragdoll.
    Event<float> OnDeadlyHit;

    /// An explosion: dead for good.
    virtual void HitExplode();
    virtual Task<> GetDeadlyHit(Ref<AnimationClip> clipDead, Ref<AnimationClip> clipRecover, bool ragdol,
                                float diedTime);
    virtual Task<> GetDeadlyHit(std::string deadAnimatorStateName, Ref<AnimationClip> clipRecover, bool ragdol,
                                float diedTime);
    virtual Task<> GetDeadlyHit(std::string hitAnimatorState, std::string recoverStateName, bool ragdol, float diedTime,
                                float timeToDieOnHit);
    virtual Task<> GetDeadlyHit(bool ragdol, std::string animOnHit, float diedTime);
    virtual Task<> GetDeadlyHit(std::string animatorParameter, bool ragdol, float diedTime);
    /// A stun without death.
    virtual Task<> GetHit(std::string animatorParameter, bool ragdoll, float diedTime);
    Task<> Recover();
    Task<> Recover(bool ragdoll, std::string recoverStateName);

private:
    bool BothAlive() const;
    Task<> TheDeath(float waitBeforeRagdoll, bool ragdol, float diedTime);
    void BringBack(bool playWalk, bool wasRagdoll);
    float CurrentStateLength() const;
};

/// The base of reactions to a deadly hit with a ragdoll.
class OnEnemyTempHitConsequence : public Component {
protected:
    Ref<EnemyHitter> enemyHitter;

public:
    COMPONENT(OnEnemyTempHitConsequence, Component, FIELD(enemyHitter));

    virtual void DoOnEnemyTempHit(float time) = 0;

protected:
    void Start() override;
};

/// Shows the localised text of `key` in the game's message view, each "{0}" replaced by the whole seconds; without
/// such a view nothing is shown.
void ShowSecondsMessage(ICanvasRoot& canvasRoot, ILocalizationService& localization, const std::string& key,
                        float seconds, CancellationToken token);

/// Shows the time an enemy stays down in the game's message view.
class ShowMessageOnEnemyTempHit final : public OnEnemyTempHitConsequence {
    std::string message;
    Ref<ICanvasRoot> canvasRoot;
    Ref<ILocalizationService> localizationService;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(ShowMessageOnEnemyTempHit, OnEnemyTempHitConsequence, FIELD(message), SERVICE(canvasRoot),
              SERVICE(localizationService), SERVICE(ctProvider));

    void DoOnEnemyTempHit(float time) override;
};

} // namespace Tolbarrows::Game::IA::Enemy
