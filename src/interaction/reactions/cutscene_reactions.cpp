/*
 * Carries out what happens to cutscenes, characters, enemies and timers when something is used.
 * Most reactions pass the use straight on to one collaborator: those that await it last as long as
 * it does, the others return without waiting. The cutscene reaction is the long one: it stops item
 * selection, arms a guard that calls RestoreGame, covers the screen, plays, and covers the screen
 * again before the guard gives the game back. KillEnemyOnInteract also depends on the order of its
 * calls.
 */
#include "interaction/reactions/cutscene_reactions.h"
#include "environment/followers/followers.h"
#include "platform/render/camera.h"
#include "player/api/hands.h"

#include <fmt/format.h>

namespace Tolbarrows::Game::Interaction {

namespace {

/// A fade started while the use is being cancelled still has to run to its end.
CancellationToken Live(CancellationToken token) {
    return token.IsCancelled() ? CancellationToken{} : token;
}

} // namespace

// Called by the scope guard in DoOnInteract, where nothing can be awaited, so the final hide is
// detached and runs on after the use has ended.
void PlayCutsceneOnInteract::RestoreGame(CancellationToken token) {
    if (hideGameCamera && player)
        player->PlayerCamera()->Camera()->Owner().SetActive(true);
    if (gameplaySnapshot)
        gameplaySnapshot->TransitionTo(0.5f);
    for (const Ref<SceneObject>& object : objectsToActiveOnEndCutscene)
        if (object)
            object->SetActive(true);
    // Live swaps a token that is already cancelled for a fresh one, as the hide would otherwise
    // begin with a cancelled token and could leave the screen covered. A token that is still live
    // is passed on unchanged.
    if (doTransition && sceneTransitionView)
        Detach(sceneTransitionView->Hide(1, Live(token)));
    if (player)
        if (const Ref<IItemsSelector> selector = player->ItemsSelector())
            selector->Begin();
}

Task<> PlayCutsceneOnInteract::DoOnInteract(CancellationToken token) {
    if (const Ref<IItemsSelector> selector = player->ItemsSelector())
        selector->Stop();
    // Whatever ends the cutscene, the player gets the game back.
    const ScopeGuard restore([this, token] { RestoreGame(token); });
    if (doTransition) {
        // The title runs alongside the fade and is not waited for, whatever awaitStartFadeIn says.
        Detach(sceneTransitionView->ShowTitle("", "", token));
        Task<> show = sceneTransitionView->Show(0.5f, token);
        // Waiting here keeps the switching of objects, sound and camera below until the screen is
        // covered. Without the wait they change while the fade is still running.
        if (awaitStartFadeIn)
            co_await std::move(show);
        else
            Detach(std::move(show));
    }
    for (const Ref<SceneObject>& object : objectsToDisableOnStartCutscene)
        object->SetActive(false);
    if (cutsceneSnapshot)
        cutsceneSnapshot->TransitionTo(0.5f);
    // The camera is moved once to the position of what it follows, so it is already there when it
    // is switched on again. Its own transform is searched first for the follower, then its
    // movement; without either it stays where it is. Only the position is set, not the rotation.
    if (hideGameCamera) {
        const Ref<IPlayerCamera> camera = player->PlayerCamera();
        camera->Camera()->Owner().SetActive(false);
        Ref<Environment::FollowTransformSmooth> follow =
            camera->Transform()->Find<Environment::FollowTransformSmooth>();
        if (!follow && camera->CameraMovement())
            follow = camera->CameraMovement()->FollowSmooth();
        if (follow)
            if (const Ref<Transform> followed = follow->CurrentTransformToFollow())
                camera->Transform()->SetPosition(followed->Position());
    }
    // The task is kept and awaited further down, because awaiting it here would hold back the hide
    // until the cutscene was over.
    Task<> cutscene =
        cutsceneManager->PlayCutscene(cutsceneName, endFadeOutTime, keepCutsceneActive, showPlayerAndEnemies, token);
    if (doTransition)
        Detach(sceneTransitionView->Hide(1, token));
    co_await std::move(cutscene);

    // Finds the cutscene just played, to ask for its remaining time. With duplicate names the
    // first one counts.
    Ref<ICutscene> played;
    for (const Ref<ICutscene>& candidate : cutsceneManager->Cutscenes())
        if (candidate && candidate->CutSceneName() == cutsceneName) {
            played = candidate;
            break;
        }
    // An unknown name skips the closing fade and the stop, but the guard still restores the game.
    if (!played)
        co_return;
    // Here endFadeOutTime only decides whether there is a fade; its length is the time the
    // cutscene has left. With endFadeOutTime 2 and 1.8 left the fade takes 1.8, and with
    // endFadeOutTime 0 it takes 0.
    const float fadeTime = endFadeOutTime == 0 ? 0 : played->LeftTime();
    if (doTransition) {
        Log::Info(fmt::format("fadetime is:{}", fadeTime));
        co_await sceneTransitionView->Show(fadeTime, token);
    }
    // Comes after the awaited fade, so a cutscene that was kept active goes away behind the
    // covered screen.
    if (keepCutsceneActive)
        cutsceneManager->StopCutscene(cutsceneName);
}

Task<> PlayControlsTutorialOnInteract::DoOnInteract(CancellationToken token) {
    co_await controlsTutorial->PlayGameSequence(token);
}

Task<> PlayMiniGameOnInteract::DoOnInteract(CancellationToken token) {
    co_await miniGame->PlayGameSequence(token);
}

Task<> BeginCharacterBehaviourWithDelayOnInteract::DoOnInteract(CancellationToken) {
    if (doJustOnce && done)
        co_return;
    // Set before the wait, so with doJustOnce a second use during the delay returns instead of
    // queuing another begin.
    done = true;
    co_await timeAdapter->Delay(TimeSpan(secondsDelay), cancellationTokenProvider->GetToken());
    characterBehaviour->Initialize();
}

Task<> PauseCharacterWalkerOnInteract::DoOnInteract(CancellationToken token) {
    co_await characterWalkerNavigation->PauseWalk(secondsToPause, token);
}

Task<> StopCharacterWalkerOnInteract::DoOnInteract(CancellationToken) {
    characterWalkerNavigation->StopWalking();
    return {};
}

Task<> CharacterDeathOnInteract::DoOnInteract(CancellationToken) {
    characterDeathManager->Kill();
    return {};
}

Task<> KillEnemyOnInteract::DoOnInteract(CancellationToken) {
    // These two calls come before the test for life, so they reach an enemy that is already dead
    // as well.
    enemyDeathManager->DieForever();
    enemiesStarter->RemoveEnemy(&enemyAnimatorAbility->Owner());
    if (!killableEnemy->IsAlive())
        return {};
    enemyDisabler->DisableAI();
    enemyAnimatorAbility->StopWalking();
    if (const auto walker = enemyAnimatorAbility->EnemyWalker())
        walker->OnDie();
    // The animation is requested before the death and isAlive is cleared after it. An enemy
    // without an animator skips both and still dies.
    const Ref<Animator> animator = enemyAnimatorAbility->Animator();
    if (animator)
        animator->CrossFade(killedAnimation, 0.2f);
    killableEnemy->Die(false);
    if (animator)
        animator->SetBool("isAlive", false);
    return {};
}

Task<> SetEnemyObjectShowerOnInteract::DoOnInteract(CancellationToken) {
    enemyObjectShowerSetter->SetObjectShower();
    return {};
}

Task<> TryCaptureOnInteract::DoOnInteract(CancellationToken) {
    capturer->TryCapture();
    return {};
}

Task<> InitGameTimerOnInteract::DoOnInteract(CancellationToken token) {
    // The seconds are asked for at each use, not kept from an earlier one.
    co_await gameTimer->InitTimer(timerSeconds->GetData(), token);
}

Task<> CancelGameTimerOnInteract::DoOnInteract(CancellationToken) {
    // Ends a countdown begun by InitGameTimerOnInteract only if both reactions were given the same
    // timer.
    gameTimer->StopTimer();
    return {};
}

} // namespace Tolbarrows::Game::Interaction
