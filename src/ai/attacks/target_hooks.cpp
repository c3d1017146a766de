/*
 * Ties the events of targets and enemies to their effects: each component subscribes in `Start`
 * and its handler does the work. Tasks that a handler starts are detached, so the one who raises
 * the event does not wait for them. The projectile hook goes full circle, from the hit to the
 * restore event that makes its target alive again.
 */
#include "ai/attacks/target_hooks.h"

namespace Tolbarrows::Game::IA::Enemy {

void FinishCatchTargetBehaviourOnKillableResurrect::Start() {
    killableEnemy->OnResurrect.Subscribe(this, [this] {
        if (targetBehaviour)
            targetBehaviour->FinishCatch();
    });
}

// The target behaviour is looked up once, here; if the player's object is not there yet or has
// none, nothing is subscribed.
void HidePauseButtonOnPlayerCatched::Start() {
    if (const Ref<Transform> playerObject = player->PlayerTransform())
        playerTargetBehaviour = playerObject->Find<PlayerTargetBehaviour>();
    if (playerTargetBehaviour)
        playerTargetBehaviour->OnBeCatched.Subscribe(this, &HidePauseButtonOnPlayerCatched::HidePause);
}

// The controls are fetched at the time of the catch, not kept from `Start`; if they or the pause
// view are absent, nothing is done.
void HidePauseButtonOnPlayerCatched::HidePause() {
    if (const auto controls = gameInputControllerManager->GameInputController())
        if (const auto pause = controls->PauseGameInputView())
            Detach(pause->Hide(ctProvider->GetToken()));
}

void HitHittableOnAITargetBehaviourBeHit::Start() {
    aiTargetBehaviour->OnBeHit.Subscribe(this, &HitHittableOnAITargetBehaviourBeHit::HitOwnHittable);
}

void HitHittableOnAITargetBehaviourBeHit::HitOwnHittable() {
    if (const auto hittable = Find<Environment::IHittable>())
        Detach(hittable->Hit());
}

void HitLikeProjectilOnAITargetBehaviourBeHit::Start() {
    aiTargetBehaviour->OnBeHit.Subscribe(this, &HitLikeProjectilOnAITargetBehaviourBeHit::HitLikeProjectil);
}

void HitLikeProjectilOnAITargetBehaviourBeHit::HitLikeProjectil() {
    // Subscribed before the hit: a refused hit reports its restore at once, which a later subscription would miss.
    hittableByProjectil->OnRestoreFromHit.Subscribe(this, &HitLikeProjectilOnAITargetBehaviourBeHit::Restore);
    Detach(hittableByProjectil->Hit());
}

// Gives up the subscription that the hit made. Left in place, it would be joined by another at the
// next hit, and a restore from some other hit would also set the target alive.
void HitLikeProjectilOnAITargetBehaviourBeHit::Restore() {
    if (hittableByProjectil)
        hittableByProjectil->OnRestoreFromHit.Unsubscribe(this, &HitLikeProjectilOnAITargetBehaviourBeHit::Restore);
    if (aiTargetBehaviour)
        aiTargetBehaviour->SetAlive(true);
}

void StopAndAnimationOnAITargetBehaviourBeCatched::Start() {
    aiTargetBehaviour->OnBeCatched.Subscribe(this, &StopAndAnimationOnAITargetBehaviourBeCatched::StopAndPlay);
}

void StopAndAnimationOnAITargetBehaviourBeCatched::StopAndPlay() {
    enemyAnimator->StopWalking();
    enemyAnimator->Animator()->Play(animatorStateName);
}

} // namespace Tolbarrows::Game::IA::Enemy
