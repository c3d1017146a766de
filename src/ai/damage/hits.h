#pragma once

#include "ai/api/damage.h"
#include "ai/damage/hitter.h"
#include "app/api/audio.h"
#include "platform/physics/physics.h"
#include "state/api/checkable_events.h"

namespace Tolbarrows::Game::IA::Enemy {

/// A projectile that kills the enemy for `diedTime` under its hit animation. While one hit runs, the next is refused
/// without an event; the flag is cleared on every way out of the hit, so an error does not make the enemy immune.
class HittableByProjectil final : public Component, public virtual IHittableByProjectil {
    float diedTime = 0;
    Ref<EnemyHitter> enemyHitter;
    std::string animOnHit;
    bool ragdoll = false;
    bool isHit = false;

public:
    COMPONENT(HittableByProjectil, Component, FIELD(diedTime), FIELD(enemyHitter), FIELD(animOnHit), FIELD(ragdoll));

    bool IsHit() const override { return isHit; }
    Task<> Hit() override { return Hit(diedTime); }
    Task<> Hit(float time) override;
};

/// A projectile that only makes the enemy play its forced reaction; it does not die.
class HittableByProjectilReactWithAnimation final : public Component, public virtual IHittableByProjectil {
    Ref<Abilities::EnemyAnimatorAbility> enemyAnimatorAbility;
    Ref<EnemyReactionManager> enemyReactionManager;
    Ref<ICancellationTokenProvider> ctProvider;
    bool isHit = false;

public:
    COMPONENT(HittableByProjectilReactWithAnimation, Component, FIELD(enemyAnimatorAbility),
              FIELD(enemyReactionManager), SERVICE(ctProvider));

    bool IsHit() const override { return isHit; }
    Task<> Hit() override { return Hit(0); }
    /// The time is not used.
    Task<> Hit(float time) override;
};

/// A projectile that plays a dying state and a recovering one, and leaves the catcher as it is.
class HittableByProjectilDisableTemp final : public Component, public virtual IHittableByProjectil {
    float disableTime = 60;
    float timeToDieOnHit = 0;
    std::string dieState;
    std::string recoverStateName;
    bool isHit = false;
    Ref<EnemyHitter> enemyHitter;
    bool ragdoll = false;

public:
    COMPONENT(HittableByProjectilDisableTemp, Component, FIELD(disableTime), FIELD(timeToDieOnHit), FIELD(dieState),
              FIELD(recoverStateName), FIELD(isHit), FIELD(enemyHitter), FIELD(ragdoll));

    bool IsHit() const override { return isHit; }
    Task<> Hit() override { return Hit(disableTime); }
    Task<> Hit(float time) override;
};

/// A thrown item (anything grabbable, faster than 2 m/s) stuns the enemy for `stunTime`, or knocks it down limp while
/// it crouches or climbs.
class HittableByItem final : public Component, public virtual IHittableByItem, public virtual ICollisionListener {
    std::string animatorParameterToActive;
    float stunTime = 0;
    Ref<EnemyHitter> enemyHitter;
    bool hitted = false;

public:
    COMPONENT(HittableByItem, Component, FIELD(animatorParameterToActive), FIELD(stunTime), FIELD(enemyHitter));

    bool Hitted() const { return hitted; }
    Task<> GetHitByItem(float time);

    void OnCollisionEnter(const Collision& collision) override;
};

/// A thrown item makes the enemy turn to its reaction after a short pause, while the player lives.
class HittableByItemWithReactionManager final : public Component,
                                                public virtual IHittableByItem,
                                                public virtual ICollisionListener {
    Ref<Abilities::EnemyAnimatorAbility> enemyAnimatorAbility;
    Ref<EnemyReactionManager> enemyReactionManager;
    float secondsBeforeReact = 0.3f;
    Ref<ICancellationTokenProvider> ctProvider;
    Ref<IPlayer> player;
    Ref<ITimeAdapter> timeAdapter;
    bool hitted = false;

public:
    COMPONENT(HittableByItemWithReactionManager, Component, FIELD(enemyAnimatorAbility), FIELD(enemyReactionManager),
              FIELD(secondsBeforeReact), SERVICE(ctProvider), SERVICE(player), SERVICE(timeAdapter));

    bool Hitted() const { return hitted; }
    Task<> GetHitByItem();

    void OnCollisionEnter(const Collision& collision) override;
};

/// An explosion kills the enemy for good.
class HittableByExplosion final : public Component, public virtual IHittableByExplosion {
    Ref<EnemyHitter> enemyHitter;

public:
    COMPONENT(HittableByExplosion, Component, FIELD(enemyHitter));

    void HitByExplosion() override { enemyHitter->HitExplode(); }
};

/// The base of what follows a thrown item's hit on the enemy of its own object.
class OnHitByItemConsequence : public Component {
protected:
    Ref<IHittableByItem> hittableByItem;

public:
    COMPONENT(OnHitByItemConsequence, Component);

    virtual void DoOnHitByItem() = 0;

protected:
    void Start() override;
};

class AchieveCheckableEventOnHitByItem final : public OnHitByItemConsequence {
    std::string checkableEventToAchieve;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(AchieveCheckableEventOnHitByItem, OnHitByItemConsequence, FIELD(checkableEventToAchieve),
              SERVICE(checkableEventsProvider));

    void DoOnHitByItem() override;
};

/// Plays its sound at itself, unless the enemy was already dead.
class PlaySoundOnGetHitByItem final : public OnHitByItemConsequence {
    Ref<KillableEnemy> killable;
    std::string audioName;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(PlaySoundOnGetHitByItem, OnHitByItemConsequence, FIELD(killable), FIELD(audioName),
              SERVICE(audioProvider));

    void DoOnHitByItem() override;
};

/// Plays its sound at itself when the projectile component of its object is hit, unless the enemy is dead.
class PlaySoundOnGetHitByProjectil final : public Component {
    Ref<IHittableByProjectil> hittable;
    Ref<KillableEnemy> killable;
    std::string audioName;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(PlaySoundOnGetHitByProjectil, Component, FIELD(killable), FIELD(audioName), SERVICE(audioProvider));

protected:
    void Start() override;

private:
    void PlaySound();
};

} // namespace Tolbarrows::Game::IA::Enemy
