/*
 * Keeps an enemy's alive flag and announces its changes through events, which ragdolls and other
 * listeners answer. A permanent death only flips the flag and raises events; a timed one also
 * waits on a `StretchableWait` that several events may cut short. Neither brings the enemy back:
 * the caller does that through `BackFromDead`, whose virtual step `OnRestoreFromRagdoll` decides
 * when the enemy counts as alive.
 */
#include "ai/damage/killable.h"

#include "platform/animation/animator.h"

namespace Tolbarrows::Game::IA::Enemy {

void KillableEnemy::Start() {
    if (autoInitialize)
        Init(cancellationToken);
}

void KillableEnemy::Init(CancellationToken token) {
    cancellationToken = token;
    isAlive = true;
    canBeKilled = true;
}

void KillableEnemy::Die(bool activeRagdoll) {
    if (!canBeKilled)
        return;
    isAlive = false;
    OnBeKilled();
    if (activeRagdoll)
        OnActiveRagdoll();
}

Task<> KillableEnemy::Die(bool activeRagdoll, float diedTime) {
    // A refused death completes at once, without events or any wait.
    if (!canBeKilled)
        co_return;
    const StretchableWait wait(diedTime);
    isAlive = false;
    OnBeKilled();
    OnBeTemporarilyKilled(diedTime);
    if (activeRagdoll)
        OnActiveRagdoll();

    // The handlers have an owner of their own, so that ending them leaves the enemy's other subscriptions.
    const auto handlers = MakeShared<Object>();
    // The lambda's copy shares its outcome with `wait`, so ending it resumes the `co_await` below.
    const auto endEarly = [wait] { wait.EndEarly(); };
    if (gameRestarter)
        gameRestarter->OnEndGame.Subscribe(handlers.Get(), endEarly);
    if (player) {
        player->OnKilledByEnemy.Subscribe(handlers.Get(), endEarly);
        player->OnDeadByAccident.Subscribe(handlers.Get(), endEarly);
    }
    OnCancelDie.Subscribe(handlers.Get(), endEarly);
    wait.LengthenOnCutscenes(cutsceneManager, handlers.Get());
    // Runs detached so that an early end resumes this coroutine at once, instead of after the
    // delay in progress.
    Detach(RunStretchableWait(timeAdapter, wait, cancellationToken));
    co_await wait.outcome.GetTask();
    if (cutsceneManager)
        cutsceneManager->OnCutsceneBegin.UnsubscribeAll(handlers.Get());
    OnCancelDie.UnsubscribeAll(handlers.Get());
    if (gameRestarter)
        gameRestarter->OnEndGame.UnsubscribeAll(handlers.Get());
    if (player) {
        player->OnKilledByEnemy.UnsubscribeAll(handlers.Get());
        player->OnDeadByAccident.UnsubscribeAll(handlers.Get());
    }
}

Task<> KillableEnemy::BackFromDead(bool ragdoll) {
    if (isAlive)
        co_return;
    co_await OnRestoreFromRagdoll(ragdoll);
}

void KillableEnemy::PlainReturn(bool ragdoll) {
    // Set before the event, so that `OnResurrect` listeners already see a living enemy.
    isAlive = true;
    OnResurrect();
    if (ragdoll)
        OnRestoreRagdoll();
}

Task<> KillableEnemy::OnRestoreFromRagdoll(bool ragdoll) {
    PlainReturn(ragdoll);
    co_return;
}

Task<> KillableEnemyAdvanced::OnRestoreFromRagdoll(bool ragdoll) {
    if (!ragdoll) {
        PlainReturn(false);
        co_return;
    }
    OnRestoreRagdoll();
    // The pause comes before the animator is asked, so the length read is that of the state
    // current after it.
    co_await timeAdapter->Delay(TimeSpan(0.1));
    if (const auto animator = Find<IEnemyAnimator>(); animator && animator->Animator())
        co_await Wait::RealSeconds(animator->Animator()->CurrentStateLength(0));
    SetIsAlive(true);
    OnResurrect();
}

} // namespace Tolbarrows::Game::IA::Enemy
