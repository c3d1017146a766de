#pragma once

#include "ai/damage/disabler.h"
#include "state/api/checkable_events.h"

namespace Tolbarrows::Game::IA::Enemy {

/// Swings a catch attack and stuns the player who is still close when the blow lands; then may put the enemy itself
/// out of action for a while. A second stun while one runs is refused.
class EnemyPlayerStuner final : public Component, public virtual IEnemyPlayerStuner {
    Ref<Abilities::EnemyAnimatorAbility> enemyAnimatorAbility;
    Ref<KillableEnemy> killableEnemy;
    Ref<EnemyTemporarilyDisabler> enemyTemporarilyDisabler;
    bool temporarilyDisableEnemyOnStun = true;
    Ref<IPlayer> player;
    Ref<ITimeAdapter> timeAdapter;
    bool stuningPlayer = false;

public:
    COMPONENT(EnemyPlayerStuner, Component, FIELD(enemyAnimatorAbility), FIELD(killableEnemy),
              FIELD(enemyTemporarilyDisabler), FIELD(temporarilyDisableEnemyOnStun), SERVICE(player),
              SERVICE(timeAdapter));

    Task<> StunPlayer(Ref<Transform> transformToStunPlayer, CancellationToken token) override;
};

/// Answers a catch with a forced reaction only.
class EnemyPlayerCatchStunner final : public Component, public virtual IEnemyPlayerStuner {
    Ref<Abilities::EnemyAnimatorAbility> enemyAnimatorAbility;
    Ref<EnemyReactionManager> enemyReactionManager;
    Ref<KillableEnemy> killableEnemy;
    Ref<ICancellationTokenProvider> ctProvider;
    bool stuningPlayer = false;

public:
    COMPONENT(EnemyPlayerCatchStunner, Component, FIELD(enemyAnimatorAbility), FIELD(enemyReactionManager),
              FIELD(killableEnemy), SERVICE(ctProvider));

    Task<> StunPlayer(Ref<Transform> transformToStunPlayer, CancellationToken token) override;
};

/// Stuns at once, once until the player has recovered; the tackle's hit trigger uses it.
class EnemyTacklePlayer final : public Component, public virtual IEnemyPlayerStuner {
    Ref<KillableEnemy> killableEnemy;
    Ref<IPlayer> player;

public:
    COMPONENT(EnemyTacklePlayer, Component, FIELD(killableEnemy), SERVICE(player));

    Task<> StunPlayer(Ref<Transform> transformToStunPlayer, CancellationToken token) override;
};

/// Rams the target that the enemy sees straight ahead and close: its hit trigger is on for a random time.
class EnemyTackleAttack final : public Component, public virtual IEnemyTackleAttack {
    Ref<Transform> enemyEyes;
    float distanceToStartTackle = 3;
    float angleToStartTackle = 15;
    float minTackleDuration = 1.5f;
    float maxTackleDuration = 2.5f;
    bool canTackle = true;
    bool debugs = false;
    Ref<SceneObject> tackleTrigger;
    bool tackling = false;
    LayerMask layersToCheckVisibleToTackle;
    Ref<IEnemySeeTarget> seeTarget;

public:
    COMPONENT(EnemyTackleAttack, Component, FIELD(enemyEyes), FIELD(distanceToStartTackle), FIELD(angleToStartTackle),
              FIELD(minTackleDuration), FIELD(maxTackleDuration), FIELD(canTackle), FIELD(debugs), FIELD(tackleTrigger),
              FIELD(layersToCheckVisibleToTackle), OPERATION(InvokeEndTackle));

    void DisableAbility() override { StopAbility(); }
    void BeginAbility() override { canTackle = true; }
    void StopAbility() override;
    void DoTackle();
    void InvokeEndTackle();
    bool Tackling() const { return tackling; }

protected:
    void Awake() override;
    void Update() override;
};

/// Makes its enemy tackle when a checkable event is achieved.
class EnemyTackleOnAchieveCheckableEvent final : public Component {
    std::string checkableEventToTackle;
    Ref<EnemyTackleAttack> enemyTackleAttack;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(EnemyTackleOnAchieveCheckableEvent, Component, FIELD(checkableEventToTackle), FIELD(enemyTackleAttack),
              SERVICE(checkableEventsProvider));

protected:
    void Start() override;
};

} // namespace Tolbarrows::Game::IA::Enemy
