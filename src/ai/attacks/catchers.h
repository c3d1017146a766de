#pragma once

#include "ai/api/animator_ability.h"
#include "ai/api/disabler.h"
#include "ai/api/targets.h"
#include "environment/api/hit_contracts.h"
#include "platform/animation/animator.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "player/api/player.h"
#include "state/api/settings.h"

namespace Tolbarrows::Game::IA::Enemy {

/// Catches the player within reach and in line of sight, in every frame in which that holds; the brain stops it while
/// it handles a catch. `DisableAbility` empties the ray mask for good.
class EnemyPlayerCatcher final : public Component, public virtual IEnemyPlayerCatcher, public virtual ITargetMasker {
    LayerMask layersToCheck;
    Ref<Transform> enemyEyes;
    Ref<Transform> enemyFeet;
    Ref<Transform> killPositionForAnimation;
    float catchDistance = 1;
    bool canCatch = true;
    bool debugs = false;
    int maskPlayerToLevel = 1;
    Ref<IPlayer> player;
    Ref<ISettings> settings;
    Ref<NavMeshAgent> agent;

public:
    COMPONENT(EnemyPlayerCatcher, Component, FIELD(layersToCheck), FIELD(enemyEyes), FIELD(enemyFeet),
              FIELD(catchDistance), FIELD(canCatch), FIELD(debugs), FIELD(maskPlayerToLevel), SERVICE(player),
              SERVICE(settings));

    void DisableAbility() override;
    void BeginAbility() override;
    void StopAbility() override { canCatch = false; }
    int MaskTargetToLevel() const override { return maskPlayerToLevel; }
    void SetMaskTargetToLevel(int level) override { maskPlayerToLevel = level; }
    bool CanCatch() const { return canCatch; }

protected:
    void Awake() override;
    void Update() override;
};

/// Catches whatever target the enemy's sight holds, within the target's own reach. It never catches on Ghost.
class EnemyMultiTargetCatcher final : public Component, public virtual IEnemyPlayerCatcher {
    LayerMask layersToCheck;
    Ref<Transform> enemyEyes;
    Ref<Transform> enemyFeet;
    Ref<Transform> killPositionForAnimation;
    bool debugs = false;
    int maskPlayerToLevel = 1;
    Ref<ISettings> settings;
    Ref<IEnemySeeTarget> seeTarget;
    Ref<IElectrocutable> electrocutable;
    Ref<NavMeshAgent> agent;
    bool canCatch = false;

public:
    COMPONENT(EnemyMultiTargetCatcher, Component, FIELD(layersToCheck), FIELD(enemyEyes), FIELD(enemyFeet),
              FIELD(debugs), FIELD(maskPlayerToLevel), SERVICE(settings));

    void DisableAbility() override;
    void BeginAbility() override;
    void StopAbility() override { canCatch = false; }

protected:
    void Awake() override;
    void Update() override;
};

/// Sets the kill-animation parameter at each catch: the target's own value, or a random one below the maximum.
class CheckTargetCatchAnimationValueOnCatch final : public Component {
    Ref<Animator> animator;
    std::string animatorAnimationValueParameter;
    int maxParameterValue = 0;
    Ref<IEnemySeeTarget> enemySeeTargetAbility;
    Ref<IEnemyPlayerCatcher> enemyPlayerCatcher;

public:
    COMPONENT(CheckTargetCatchAnimationValueOnCatch, Component, FIELD(animator), FIELD(animatorAnimationValueParameter),
              FIELD(maxParameterValue));

protected:
    void Start() override;

private:
    void OnCatch();
};

/// Arms its trigger when the enemy swings its catch attack, until the AI is switched off, and electrocutes whatever
/// enters it.
class ElectrocuteNearOnTryCatch final : public Component, public virtual ITriggerListener {
    Ref<Abilities::EnemyAnimatorAbility> animator;
    Ref<EnemyDisabler> enemyDisabler;
    Ref<Collider> col;

public:
    COMPONENT(ElectrocuteNearOnTryCatch, Component, FIELD(animator), FIELD(enemyDisabler));

    void OnTriggerEnter(Collider& other) override;

protected:
    void Start() override;
};

} // namespace Tolbarrows::Game::IA::Enemy
