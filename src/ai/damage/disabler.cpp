/*
 * Takes an enemy out of action for a while and then hands it back. A single wait decides how long:
 * its detached runner, a death, the end of the game or the token can finish it, and cutscenes
 * stretch it. The way back has a fixed order: the disabled flag falls, then walking restarts, then
 * the AI, and both restarts test again whether the enemy may come back.
 */
#include "ai/damage/disabler.h"

namespace Tolbarrows::Game::IA::Enemy {

namespace {
constexpr double settleSeconds = 0.2;
constexpr double walkDelaySeconds = 0.3;
} // namespace

Task<> EnemyTemporarilyDisabler::DisableTemp(CancellationToken cancellationToken) {
    co_await DisableTemp(disableTime, cancellationToken);
}

bool EnemyTemporarilyDisabler::MayComeBack() const {
    return player->Alive() && killableEnemy->IsAlive() && !enemyAnimatorAbility->Disabled();
}

Task<> EnemyTemporarilyDisabler::DisableTemp(float time, CancellationToken cancellationToken) {
    enemyAnimatorAbility->SetDisabled(true);
    OnTemporarilyDisabled(true);
    const StretchableWait wait(time);
    const CancellationRegistration onCancel = cancellationToken.Register([wait] { wait.EndEarly(); });
    if (player->Alive() && killableEnemy->IsAlive()) {
        enemyDisabler->DisableAI();
        enemyAnimatorAbility->StopWalking();
        // Serves as the identity of this call's subscriptions, so the UnsubscribeAll calls below
        // leave those of an overlapping call in place.
        const auto handlers = MakeShared<Object>();
        const auto endEarly = [wait] { wait.EndEarly(); };
        gameRestarter->OnEndGame.Subscribe(handlers.Get(), endEarly);
        player->OnKilledByEnemy.Subscribe(handlers.Get(), endEarly);
        player->OnDeadByAccident.Subscribe(handlers.Get(), endEarly);
        killableEnemy->OnBeKilled.Subscribe(handlers.Get(), endEarly);
        wait.LengthenOnCutscenes(cutsceneManager, handlers.Get());
        Detach(RunStretchableWait(timeAdapter, wait, cancellationToken));
        co_await wait.outcome.GetTask();
        cutsceneManager->OnCutsceneBegin.UnsubscribeAll(handlers.Get());
        killableEnemy->OnBeKilled.UnsubscribeAll(handlers.Get());
        gameRestarter->OnEndGame.UnsubscribeAll(handlers.Get());
        player->OnKilledByEnemy.UnsubscribeAll(handlers.Get());
        player->OnDeadByAccident.UnsubscribeAll(handlers.Get());
    }
    // Also reached directly when the player or the enemy is already dead, so the flag then holds
    // for just these 0.2 seconds.
    co_await timeAdapter->Delay(TimeSpan(settleSeconds), cancellationToken);
    // A cancelled disable still lets go of the enemy, or nothing would ever let it walk again; it restarts nothing.
    enemyAnimatorAbility->SetDisabled(false);
    OnTemporarilyDisabled(false);
    if (cancellationToken.IsCancelled())
        co_return;
    if (MayComeBack()) {
        co_await timeAdapter->Delay(TimeSpan(walkDelaySeconds), cancellationToken);
        if (cancellationToken.IsCancelled())
            co_return;
        enemyAnimatorAbility->StartWalking();
    }
    // Tested a second time, because a death or a new disable may have come during the 0.3 seconds
    // above; this call then leaves the AI off.
    if (MayComeBack())
        enemyDisabler->EnableAI();
}

} // namespace Tolbarrows::Game::IA::Enemy
