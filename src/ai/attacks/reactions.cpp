/*
 * Runs the enemy's reactions as coroutines and lets other components follow them or cut them
 * short. A reaction raises OnReact as it starts, and those that time their own animation raise
 * OnEndReaction once it has run its course; the consequence components subscribe to these two
 * events in Start. The reactions that choose by distance or run in sequence await others through
 * the same ManageEnemyReaction call. The interrupting components pass a death, a seen target or an
 * achieved event to an interruptible on their own object, which sets a flag that its coroutine
 * reads at the next check.
 */
#include "ai/attacks/reactions.h"

#include "platform/physics/character_controller.h"
#include "player/api/input_views.h"
#include "ui/api/window.h"

namespace Tolbarrows::Game::IA::Enemy {

namespace {

constexpr float crossFadeSeconds = 0.2f;

/// The first interruptible on an object, which is never the caller itself.
void InterruptOn(const SceneObject& object, const Object* caller) {
    for (const Ref<IInterruptible>& interruptible : object.FindAll<IInterruptible>()) {
        if (interruptible.Get() == caller)
            continue;
        interruptible->Interrupt();
        // The search stops at the first match, so a second interruptible on the same object is not
        // told.
        return;
    }
}

} // namespace

Task<> PlayCustomReactAnimation::ManageEnemyReaction(CancellationToken token) {
    OnReact();
    enemyAnimatorAbility->Animator()->CrossFadeInFixedTime(animatorStateName, crossFadeSeconds);
    co_await timeAdapter->Delay(TimeSpan(animationReactionTime), token);
    OnEndReaction();
}

Task<> PlayCustomReactAnimationInterruptibleByNoiseIntensity::ManageEnemyReaction(CancellationToken token) {
    std::optional<std::pair<Vector3, NoiseIntensity>> heard;
    interrupted = false;
    int seconds = 0;
    OnReact();
    enemyAnimatorAbility->Animator()->CrossFadeInFixedTime(animatorStateName, crossFadeSeconds);
    // A fresh key for each run, so that UnsubscribeAll below removes this run's handler and no
    // other.
    const auto listener = MakeShared<Object>();
    noiseManager->OnNoise.Subscribe(listener.Get(), [this, &heard](Vector3 position, Location, NoiseIntensity level) {
        // The level is a minimum. A later loud noise replaces an earlier one until the loop next
        // looks, so the last one is reported again.
        if (level >= noiseIntensityToInterruptReaction)
            heard = {position, level};
    });
    // Noise and interruption are checked once a second, and a fractional time rounds up: with 2.5
    // the loop waits at 0, 1 and 2, three seconds in all. A time of 0 skips the wait.
    while (animationReactionTime > static_cast<float>(seconds) && !heard && !interrupted) {
        ++seconds;
        co_await timeAdapter->Delay(TimeSpan(1), token);
    }
    StopSounds();
    // The handler goes before the noise is added again, or the repeat could come straight back to
    // it.
    noiseManager->OnNoise.UnsubscribeAll(listener.Get());
    if (heard) {
        noiseManager->AddNoise(heard->first, heard->second);
        StopSounds();
    }
    // A loud noise still counts as an end; an interruption has already raised OnInterrupt in its
    // place.
    if (!interrupted)
        OnEndReaction();
}

void PlayCustomReactAnimationInterruptibleByNoiseIntensity::StopSounds() {
    if (!stopSoundsOfTransform)
        return;
    audioProvider->StopAll3DSoundOfTransform(stopSoundsOfTransform);
    Log::Debug("SOUND INTERRUPTED!");
}

// A further call is ignored until the next run clears the flag. For the same reason, a call made
// before a run does not shorten it.
void PlayCustomReactAnimationInterruptibleByNoiseIntensity::Interrupt() {
    if (interrupted)
        return;
    OnInterrupt();
    interrupted = true;
}

// Both waits use the provider's token, not the one given to ManageEnemyReaction. The bool drops
// before the recovery wait: with 3 seconds of reaction and 1 of recovery it is true for 3, and
// OnEndReaction comes after 4.
Task<> ReactWithAnimatorParameterForTime::HoldParameter() {
    const CancellationToken token = ctProvider->GetToken();
    const Ref<::Engine::Animator> animator = enemyAnimatorAbility->Animator();
    animator->SetBool(animatorParameter, true);
    co_await timeAdapter->Delay(TimeSpan(animationReactionTime), token);
    animator->SetBool(animatorParameter, false);
    co_await timeAdapter->Delay(TimeSpan(animationRecoverBackTime), token);
    OnEndReaction();
}

Task<> ReactWithAnimatorParameterForTime::ManageEnemyReaction(CancellationToken) {
    OnReact();
    co_await HoldParameter();
}

Task<> ReactWithAnimatorParameterForTimeCheckingCrouchClimb::ManageEnemyReaction(CancellationToken) {
    OnReact();
    const Ref<::Engine::Animator> animator = enemyAnimatorAbility->Animator();
    // The stance is read once, so a change during the reaction does not switch the branch. The hit
    // takes the reaction time but not the recovery time.
    if (!animator->GetBool("crouch") && !animator->GetBool("climb"))
        co_await HoldParameter();
    else
        co_await enemyHitter->GetDeadlyHit(true, std::string(), animationReactionTime);
}

Task<> CapturePlayerEnemyReaction::ManageEnemyReaction(CancellationToken) {
    // The flag stays set through the recovery, so no new capture starts until the last one has
    // ended in full or by a death.
    if (doingCapture)
        co_return;
    doingCapture = true;
    playerKilled = false;
    const CancellationToken token = ctProvider->GetToken();
    const Ref<::Engine::Animator> animator = enemyAnimatorAbility->Animator();
    OnReact();
    animator->SetBool(animatorCatchingParameter, true);
    player->Stun(false);

    Ref<Input::ICatchedInputView> view;
    for (const Ref<View>& candidate : gameInputControllerManager->GameInputViews()) {
        if (const auto catched = candidate.As<Input::ICatchedInputView>()) {
            view = catched;
            break;
        }
    }
    // Two keys, because the handlers end at different times: those that only release the wait go
    // as soon as it is over, while the one for the player's death stays through the pause after
    // the catch.
    const auto handlers = MakeShared<Object>();
    const auto playerHandler = MakeShared<Object>();
    CompletionSource<> released;
    // More than one of the events can fire; TrySetResult lets the first count and ignores the
    // rest.
    const auto release = [released] { released.TrySetResult(); };
    if (view)
        view->OnHide.Subscribe(handlers.Get(), release);
    killableEnemy->OnBeKilled.Subscribe(handlers.Get(), release);
    player->OnKilledByEnemy.Subscribe(playerHandler.Get(), [this, release] {
        playerKilled = true;
        release();
    });
    co_await released;

    if (view)
        view->OnHide.UnsubscribeAll(handlers.Get());
    killableEnemy->OnBeKilled.UnsubscribeAll(handlers.Get());
    animator->SetBool(animatorCatchingParameter, false);
    if (view)
        Detach(view->Hide(token));
    const bool enemyDead = !killableEnemy->IsAlive();
    if (player->Alive() && enemyDead) {
        player->Free();
        Detach(gameInputControllerManager->ShowControlsView(player->IsStanding(), token));
    }
    if (playerKilled || enemyDead) {
        player->OnKilledByEnemy.UnsubscribeAll(playerHandler.Get());
        doingCapture = false;
        co_return;
    }
    co_await timeAdapter->Delay(TimeSpan(disableAfterCatchTime), token);
    player->OnKilledByEnemy.UnsubscribeAll(playerHandler.Get());
    // Either side may have died during the pause, so both are checked again before the recovery
    // plays.
    if (playerKilled || !killableEnemy->IsAlive()) {
        doingCapture = false;
        co_return;
    }
    animator->Play(recoverFromCaptureAnimatorStateName);
    const float recoverSeconds = animator->CurrentStateLength();
    co_await timeAdapter->Delay(TimeSpan(recoverSeconds), token);
    // Cleared before the event, so that a listener of OnEndReaction can already start another
    // capture.
    doingCapture = false;
    OnEndReaction();
}

Task<> EnemyReactionManagerByDistanceToPlayer::ManageEnemyReaction(CancellationToken token) {
    const Vector3 playerPosition = player->PlayerMovement()->CharacterController()->Owner().Position();
    // Measured once, before the reaction starts, so a player who moves during it changes nothing.
    // With a limit of 5, a distance of exactly 5 is close and 5.1 is far.
    const float distance = glm::distance(Owner().Position(), playerPosition);
    OnReact();
    co_await (distance > distanceToChange ? farReaction : closeReaction)->ManageEnemyReaction(token);
}

Task<> MultiReactionsManager::ManageEnemyReaction(CancellationToken token) {
    interrupted = false;
    OnReact();
    for (const Ref<EnemyReactionManager>& manager : enemyReactionManagers) {
        // The flag is read between reactions: if the first of three is interrupted, it must return
        // by its own rules before OnInterrupt is raised and the other two are left out.
        if (interrupted) {
            OnInterrupt();
            co_return;
        }
        co_await manager->ManageEnemyReaction(token);
    }
    if (!interrupted)
        OnEndReaction();
}

// Tells the object of each listed manager, not just that of the running one.
void MultiReactionsManager::Interrupt() {
    interrupted = true;
    // A manager on this same object would otherwise forward the call back here without end.
    for (const Ref<EnemyReactionManager>& manager : enemyReactionManagers)
        if (manager)
            InterruptOn(manager->Owner(), this);
}

void OnReactionConsequence::Start() {
    enemyReactionManager->OnReact.Subscribe(this, &OnReactionConsequence::DoOnReaction);
}

void OnEndReactionConsequence::Start() {
    enemyReactionManager->OnEndReaction.Subscribe(this, &OnEndReactionConsequence::DoOnEndReaction);
}

// The reaction runs on the provider's token rather than on the interaction's.
Task<> PlayEnemyCustomReactAnimationOnInteract::DoOnInteract(CancellationToken) {
    co_await enemyAnimatorAbility->ForceReaction(enemyReactionManager, ctProvider->GetToken());
}

void InterruptInterruptibleOnAchieveCheckableEvent::OnAchieveBehaviour() {
    InterruptOn(Owner(), this);
}

void InterruptInterruptibleOnPlayerIsDead::Start() {
    const auto interrupt = [this] { InterruptOn(Owner(), this); };
    player->OnKilledByEnemy.Subscribe(this, interrupt);
    player->OnDeadByAccident.Subscribe(this, interrupt);
}

void InterruptInterruptibleOnSeeTarget::Start() {
    if (seeTargetAbility)
        seeTargetAbility->OnTargetSeen.Subscribe(this, [this] { InterruptOn(Owner(), this); });
}

} // namespace Tolbarrows::Game::IA::Enemy
