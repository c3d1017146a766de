#pragma once

#include "ai/api/animator_ability.h"
#include "ai/api/disabler.h"
#include "ai/damage/killable.h"

namespace Tolbarrows::Game::IA::Enemy {

/// Switches an enemy off for a time without killing it; cutscenes lengthen the time, and the end of the game, a death
/// or the token end it early. Overlapping calls are not refused: the first to end hands the enemy back.
class EnemyTemporarilyDisabler final : public Component {
    Ref<Abilities::EnemyAnimatorAbility> enemyAnimatorAbility;
    Ref<EnemyDisabler> enemyDisabler;
    Ref<KillableEnemy> killableEnemy;
    float disableTime = 30;
    Ref<IPlayer> player;
    Ref<ITimeAdapter> timeAdapter;
    Ref<IGameRestarter> gameRestarter;
    Ref<ICutsceneManager> cutsceneManager;

public:
    COMPONENT(EnemyTemporarilyDisabler, Component, FIELD(enemyAnimatorAbility), FIELD(enemyDisabler),
              FIELD(killableEnemy), FIELD(disableTime), SERVICE(player), SERVICE(timeAdapter), SERVICE(gameRestarter),
              SERVICE(cutsceneManager));

    /// True when a disable begins, false when it ends.
    Event<bool> OnTemporarilyDisabled;

    Task<> DisableTemp(CancellationToken cancellationToken);
    Task<> DisableTemp(float time, CancellationToken cancellationToken);

private:
    bool MayComeBack() const;
};

} // namespace Tolbarrows::Game::IA::Enemy
