#pragma once

#include "ai/api/animator_ability.h"
#include "ai/api/disabler.h"
#include "ai/damage/disabler.h"
#include "state/api/progression.h"

namespace Tolbarrows::Game::IA::Enemy {

/// Puts a minion to sleep where it stands after every stretch awake, through its temporary disabler. The count stands
/// still while anything else has the AI off, and starts in full again when the AI comes back, at each new life and when
/// the component is enabled.
class MinionNarcolepsyBehaviour final : public Component {
    Ref<AnimationClip> narcolepsyClip;
    float sleepTime = 30;
    float timeBetweenSleep = 60;
    Ref<Abilities::EnemyAnimatorAbility> enemyAnimatorAbility;
    Ref<EnemyDisabler> enemyDisabler;
    Ref<EnemyTemporarilyDisabler> enemyTemporarilyDisabler;
    Ref<::Tolbarrows::Data::IGameProgressService> gameProgress;
    Ref<ICancellationTokenProvider> ctProvider;
    bool narcolepsy = false;
    float nextSleepTime = 0;

public:
    COMPONENT(MinionNarcolepsyBehaviour, Component, FIELD(narcolepsyClip), FIELD(sleepTime), FIELD(timeBetweenSleep),
              FIELD(enemyAnimatorAbility), FIELD(enemyDisabler), FIELD(enemyTemporarilyDisabler), SERVICE(gameProgress),
              SERVICE(ctProvider));

    bool Counting() const { return narcolepsy; }
    /// The awake time left.
    float NextSleepTime() const { return nextSleepTime; }

protected:
    void Start() override;
    void OnEnable() override { RestartCount(); }
    void Update() override;

private:
    void RestartCount();
    void StopCount() { narcolepsy = false; }
};

} // namespace Tolbarrows::Game::IA::Enemy
