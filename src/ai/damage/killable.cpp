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
    if (!canBeKilled)
        co_return;
    const CompletionSource<bool> outcome;
    const auto remaining = std::make_shared<float>(diedTime);
    isAlive = false;
    OnBeKilled();
    OnBeTemporarilyKilled(diedTime);
    if (activeRagdoll)
        OnActiveRagdoll();

    // The handlers are owned by a token object of their own, so that ending them all leaves the enemy's others.
    const auto handlers = MakeShared<Object>();
    const auto cutShort = [outcome] { outcome.TrySetResult(false); };
    if (gameRestarter)
        gameRestarter->OnEndGame.Subscribe(handlers.Get(), cutShort);
    if (player) {
        player->OnKilledByEnemy.Subscribe(handlers.Get(), cutShort);
        player->OnDeadByAccident.Subscribe(handlers.Get(), cutShort);
    }
    OnCancelDie.Subscribe(handlers.Get(), cutShort);
    if (cutsceneManager) {
        const Ref<ICutsceneManager> manager = cutsceneManager;
        cutsceneManager->OnCutsceneBegin.Subscribe(handlers.Get(), [manager, remaining] {
            for (const Ref<ICutscene>& cutscene : manager->Cutscenes())
                if (cutscene && cutscene->CutSceneName() == manager->LastCutscenePlayedName()) {
                    *remaining = cutscene->Duration();
                    return;
                }
        });
    }
    Detach(DeathTimer(outcome, remaining));
    co_await outcome.GetTask();
    OnCancelDie.UnsubscribeAll(handlers.Get());
    if (gameRestarter)
        gameRestarter->OnEndGame.UnsubscribeAll(handlers.Get());
    if (player) {
        player->OnKilledByEnemy.UnsubscribeAll(handlers.Get());
        player->OnDeadByAccident.UnsubscribeAll(handlers.Get());
    }
    if (cutsceneManager)
        cutsceneManager->OnCutsceneBegin.UnsubscribeAll(handlers.Get());
}

Task<> KillableEnemy::DeathTimer(CompletionSource<bool> outcome, std::shared_ptr<float> remaining) {
    while (!outcome.IsCompleted()) {
        const float wait = *remaining;
        *remaining = 0;
        co_await timeAdapter->Delay(TimeSpan(wait), cancellationToken);
        if (outcome.IsCompleted())
            co_return;
        if (*remaining == 0) {
            outcome.TrySetResult(true);
            co_return;
        }
    }
}

Task<> KillableEnemy::BackFromDead(bool ragdoll) {
    if (isAlive)
        co_return;
    co_await OnRestoreFromRagdoll(ragdoll);
}

void KillableEnemy::PlainReturn(bool ragdoll) {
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
    co_await timeAdapter->Delay(TimeSpan(0.1));
    if (const auto animator = Find<IEnemyAnimator>(); animator && animator->Animator())
        co_await Wait::RealSeconds(animator->Animator()->CurrentStateLength(0));
    SetIsAlive(true);
    OnResurrect();
}

} // namespace Tolbarrows::Game::IA::Enemy
