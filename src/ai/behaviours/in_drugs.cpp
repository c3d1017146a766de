/*
 * Holds an enemy in a drugged state by letting BeginBehaviour wait on a completion source. The
 * countdown, an interrupting event or SetBehaviourFinished completes that source, and the begin
 * then stops the voice and drops its subscriptions. `inDrugs` is shared by them all and decides
 * whether the end is announced.
 */
#include "ai/behaviours/in_drugs.h"

#include "app/api/cancellation.h"
#include "platform/animation/animation_clip.h"

namespace Tolbarrows::Game::IA::Enemy::Behaviour {

Task<> EnemyInDrugsBehaviour::BeginBehaviour(Ref<IEnemyAnimator> animator, CancellationToken token) {
    // Set before the first wait, so InDrugs() answers true from the start of the call.
    inDrugs = true;
    co_await EnemyBehaviour::BeginBehaviour(animator, token);
    enemyAnimator->StopWalking();
    Detach(enemyAnimator->PlayCustomAnimation(inDrugsClips, true, secondsInDrugs));
    OnCloseEyes();
    const Ref<Transform> self(Owner());
    audioService->Play3DSoundAtTransform(inDrugsVoice, self, 1, 1, 0);
    // A later begin replaces the source; the countdowns and interruptions complete the one that `tcs` holds then.
    tcs = CompletionSource<bool>();
    // The copy shares its completion with `tcs`, so completing the field wakes this wait.
    const CompletionSource<bool> drugged = *tcs;
    Detach(CountDown(drugged, token));
    gameRestarter->OnEndGame.SubscribeUnique(this, &EnemyInDrugsBehaviour::Interrupt);
    player->OnCatched.SubscribeUnique(this, &EnemyInDrugsBehaviour::Interrupt);
    player->OnDeadByAccident.SubscribeUnique(this, &EnemyInDrugsBehaviour::Interrupt);
    co_await AwaitTask(drugged, token);
    audioService->Stop3DSoundOfTransform(inDrugsVoice, self);
    gameRestarter->OnEndGame.Unsubscribe(this, &EnemyInDrugsBehaviour::Interrupt);
    player->OnCatched.Unsubscribe(this, &EnemyInDrugsBehaviour::Interrupt);
    player->OnDeadByAccident.Unsubscribe(this, &EnemyInDrugsBehaviour::Interrupt);
    // The source's result is not looked at; this flag alone decides whether an end is raised.
    if (inDrugs)
        OnEndBehaviour();
}

Task<> EnemyInDrugsBehaviour::CountDown(CompletionSource<bool>, CancellationToken token) {
    co_await timeAdapter->Delay(static_cast<int>(secondsInDrugs * 1000), token);
    if (tcs && !tcs->IsCompleted())
        tcs->TrySetResult(true);
}

void EnemyInDrugsBehaviour::Interrupt() {
    if (tcs && !tcs->IsCompleted())
        tcs->TrySetResult(false);
    inDrugs = false;
}

void EnemyInDrugsBehaviour::SetBehaviourFinished() {
    // Cleared before the source completes, so the begin that wakes up finds it false and raises no
    // end.
    inDrugs = false;
    if (tcs && !tcs->IsCompleted())
        tcs->TrySetResult(true);
}

} // namespace Tolbarrows::Game::IA::Enemy::Behaviour
