#pragma once

#include "ai/api/animator_ability.h"
#include "ai/api/damage.h"
#include "ai/attacks/targets.h"
#include "ai/damage/killable.h"
#include "app/api/cancellation.h"
#include "interaction/api/interactable.h"
#include "player/api/controls.h"

namespace Tolbarrows::Game::IA::Enemy {

/// Makes a target catchable again when an enemy comes back from death.
class FinishCatchTargetBehaviourOnKillableResurrect final : public Component {
    Ref<KillableEnemy> killableEnemy;
    Ref<TargetBehaviour> targetBehaviour;

public:
    COMPONENT(FinishCatchTargetBehaviourOnKillableResurrect, Component, FIELD(killableEnemy), FIELD(targetBehaviour));

protected:
    void Start() override;
};

/// Hides the pause button as soon as the player is caught, before the camera starts moving to the enemy.
class HidePauseButtonOnPlayerCatched final : public Component {
    Ref<IPlayer> player;
    Ref<IGameInputControllerManager> gameInputControllerManager;
    Ref<ICancellationTokenProvider> ctProvider;
    Ref<PlayerTargetBehaviour> playerTargetBehaviour;

public:
    COMPONENT(HidePauseButtonOnPlayerCatched, Component, SERVICE(player), SERVICE(gameInputControllerManager),
              SERVICE(ctProvider));

protected:
    void Start() override;

private:
    void HidePause();
};

/// The base of the hooks on an AI target's hits and catches.
class OnAITargetBehaviourEffect : public Component {
protected:
    Ref<AITargetBehaviour> aiTargetBehaviour;

public:
    COMPONENT(OnAITargetBehaviourEffect, Component, FIELD(aiTargetBehaviour));
};

/// Hands an AI target's hit to the environment's hittable on its own object.
class HitHittableOnAITargetBehaviourBeHit final : public OnAITargetBehaviourEffect {
public:
    COMPONENT(HitHittableOnAITargetBehaviourBeHit, OnAITargetBehaviourEffect);

protected:
    void Start() override;

private:
    void HitOwnHittable();
};

/// Knocks a hit AI target out as a projectile would, and makes it catchable again when it recovers; a hit that is
/// refused recovers at once.
class HitLikeProjectilOnAITargetBehaviourBeHit final : public OnAITargetBehaviourEffect {
    Ref<IHittableByProjectil> hittableByProjectil;

public:
    COMPONENT(HitLikeProjectilOnAITargetBehaviourBeHit, OnAITargetBehaviourEffect, FIELD(hittableByProjectil));

protected:
    void Start() override;

private:
    void HitLikeProjectil();
    void Restore();
};

/// Stops a caught AI target where it is and plays one of its states at once.
class StopAndAnimationOnAITargetBehaviourBeCatched final : public OnAITargetBehaviourEffect {
    Ref<Abilities::EnemyAnimatorAbility> enemyAnimator;
    std::string animatorStateName;

public:
    COMPONENT(StopAndAnimationOnAITargetBehaviourBeCatched, OnAITargetBehaviourEffect, FIELD(enemyAnimator),
              FIELD(animatorStateName));

protected:
    void Start() override;

private:
    void StopAndPlay();
};

/// Shows a target to enemies, or hides it, from an interaction.
class SetTargetVisibleOnInteract final : public Interaction::OnInteract {
    Ref<TargetBehaviour> targetBehaviour;
    bool setVisible = false;

public:
    COMPONENT(SetTargetVisibleOnInteract, OnInteract, FIELD(targetBehaviour), FIELD(setVisible));

    Task<> DoOnInteract(CancellationToken) override {
        targetBehaviour->SetIsVisible(setVisible);
        co_return;
    }
};

} // namespace Tolbarrows::Game::IA::Enemy
