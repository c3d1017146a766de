/*
 * Runs the session as one long coroutine: a loop of games, and inside each game a loop of lives.
 * PlayGameSequence waits for the menu, loads the game scene, spawns the player at the current
 * puzzle and plays lives until one of them ends the game, then picks the matching ending and
 * unloads the scene. A life is PlayCurrentLevel waiting on a single completion source, which a
 * death, the completion of the game or a return to the menu can set. The outcome travels through
 * `levelPlaying`, `gameCompleted` and the lives in the settings, so handlers write those before
 * they set the source.
 */
#include "app/session/crewmoor_game.h"

#include "ai/api/enemy_interaction.h"
#include "app/services/singleton.h"
#include "app/session/pause.h"
#include "app/session/player_control.h"
#include "app/session/teleports.h"
#include "interaction/api/doors.h"
#include "interaction/api/interactable.h"
#include "platform/audio/mixer.h"
#include "platform/input/device.h"
#include "platform/render/render.h"
#include "ui/api/transition.h"

namespace Crewmoor::Game {
namespace {

constexpr const char* reverbParameter = "SFXReverbVolume";
/// How long the caught screen names the lives left, its lanterns out, before it goes.
constexpr float caughtLinesSeconds = 5;

} // namespace

/// What the three outcomes of one life share. Only the first outcome completes the source.
struct CrewmoorGame::Life : Object {
    // The life's own token, kept here so that BackToMenu, started from an event, can pass it to
    // its transitions.
    CancellationToken token;
    // The value says nothing, as all three handlers set true; what happened is read from the flags
    // and the lives.
    CompletionSource<bool> outcome;
    Ref<ICheckableSimpleEvent> completedEvent;
    // Kept so that PlayCurrentLevel can remove exactly these handlers when the life is over.
    Subscription death{};
    Subscription completed{};
    Subscription leave{};
};

void CrewmoorGame::Awake() {
    Owner().KeepAcrossLoads();
    Device::SetTargetFrameRate(60);
    Device::SetVSync(false);
    Device::SetNeverSleep(true);
}

void CrewmoorGame::OnSceneLoaded(int sceneIndex) {
    // The launcher and the menu keep their music.
    if (sceneIndex > 1)
        musicController->StopMusic();
}

void CrewmoorGame::BeforeSceneLoaded(std::string sceneName) {
    if (sceneName != launcherSceneName)
        return;
    // The end hook runs first, while both config managers still exist.
    OnMainGameEnd();
    // The launcher makes them anew.
    CloudConfigManager::DestroyInstance();
    LocalConfigManager::DestroyInstance();
}

void CrewmoorGame::SetPlayerActive(bool active) {
    player->PlayerTransform()->SetActive(active);
}

void CrewmoorGame::SetMenuPauseAllowed(bool allowed) {
    // Only a PauseViewController has this switch; with another pause controller the call does
    // nothing.
    if (const Ref<PauseViewController> controller = pause.As<PauseViewController>())
        controller->SetMenuPauseAllowed(allowed);
}

Task<bool> CrewmoorGame::PlayGameSequence(CancellationToken token) {
    playerInputController = Find<IPlayerInputController>();
    if (!sceneLoader)
        Log::Error("Scene loader es NULL!!");
    sceneLoader->OnLoadScene.Subscribe(this, &CrewmoorGame::OnSceneLoaded);
    sceneLoader->OnBeforeLoadScene.Subscribe(this, &CrewmoorGame::BeforeSceneLoaded);
    audioZonesController = Scenes::Find<IAudioZonesController>();
    passwordGenerators = FindAllInChildren<IPasswordGenerator>(true);
    gameLoops = 0;
    OnStartSession();

    while (gamePlaying) {
        settings->SetIsPlaying(false);
        // The generators sit below this object and are found once, but each game draws new
        // passwords, before the menu opens and the level loads.
        for (const Ref<IPasswordGenerator>& generator : passwordGenerators)
            generator->GeneratePassword();
        Detach(sceneTransitionView->Show(token));
        // The count is zero only for the first game of a sequence, so the splash is not repeated
        // after a finished game.
        if (gameLoops == 0)
            Detach(
                sceneTransitionView->ShowLoadingWithSplash(static_cast<float>(gameMenuManager->MaxAOADelay()), token));
        else
            Detach(sceneTransitionView->ShowLoading(token));
        // The last game left `levelPlaying` false; unless it is set again, the loop of lives below
        // would not run at all.
        levelPlaying = true;
        gameCompleted = false;
        settings->SetStartTraps(1);
        SetPlayerActive(false);

        gamePlaying = co_await gameMenuManager->ManageMainMenu(gameLoops, token);
        Log::Info(std::string("Game is playing? ") + (gamePlaying ? "True" : "False"));
        if (!gamePlaying) {
            Log::Info("Back to select game");
            OnMainGameEnd();
            co_return true;
        }

        // The puzzle manager and the enemies starter are looked up after this load, and again in
        // each game, because the scene is unloaded at the end of every pass.
        co_await sceneLoader->LoadAditiveScene(gameSceneName);
        settings->SetIsPlaying(true);
        settings->UpdateTransparency();
        OnMainGameStart();
        firstPuzzleManager = Scenes::Find<IFirstPuzzleManager>();
        // Hard ignores the configured number: with GameLifes at 3 it still starts with 1, so the
        // first death leaves 0 and ends the game.
        settings->SetCurrentGameLifes(settings->DifficultyMode() == DifficultyMode::Hard ? 1 : settings->GameLifes());
        gameRestarter->StartGame();
        zonesDataProvider->OnStartGame();
        audioZonesController->OnStartGame(player->PlayerMovement()->ZoneDetector());
        StartTeleportZones(*player, sceneTransitionView, gameProgressService);
        enemiesStarter = Scenes::Find<EnemiesStarter>();
        itemsFacade->OnStartGame();
        // The level's own fog is the darker look; without it the moor is seen clear to the far plane.
        Render::Settings().fog = settings->GetBoolProperty("Darker");
        if (!settings->GetBoolProperty("SkipIntro"))
            co_await PlayIntroduction(token);
        if (!settings->GetBoolProperty("Tutorial")) {
            co_await sceneTransitionView->Show(token);
            co_await sceneTransitionView->ShowTitle(localizationService->GetLocalizedText(messageMission), "", token);
        }
        // Ghost mode runs across all the lives of a game and is stopped after the last one, not
        // between lives.
        if (settings->DifficultyMode() == DifficultyMode::Ghost)
            ghostMode->Play(token);
        // The puzzle has to be chosen before the spawn, which asks the puzzle manager where the
        // player wakes.
        firstPuzzleManager->ShowTutorialPuzzle();
        co_await SpawnAtCurrentPuzzle(token);
        SetPlayerActive(true);
        gameProgressService->InitializeGame(token);
        // A standard exception from starting the level is logged and the game goes on to its first
        // life.
        try {
            gameRestarter->StartLevel();
        } catch (const std::exception& error) {
            Log::Error(std::string("Error! ") + error.what());
        }

        while (levelPlaying) {
            // Each life gets a new source linked to the session's token, so cancelling the session
            // also cancels the life being played.
            cancellationTokenSourceLevel = CancellationSource::Linked(token);
            co_await PlayCurrentLevel(cancellationTokenSourceLevel.Token());
            // A death with 3 lives leaves 2 and goes on to the next puzzle; a death with 1 leaves
            // 0 and stops. After a return to the menu `levelPlaying` is already false, so neither
            // branch runs and the loop ends.
            if (settings->CurrentGameLifes() < 1 || gameCompleted)
                levelPlaying = false;
            else if (levelPlaying) {
                // The next puzzle is shown before the spawn, since it decides the place. The
                // player is then switched off while an advert may run; PlayCurrentLevel switches
                // it on again.
                firstPuzzleManager->ShowNextPuzzle();
                co_await SpawnAtCurrentPuzzle(token);
                SetPlayerActive(false);
                co_await ShowLostLifeAdvert(token);
            }
        }

        if (settings->DifficultyMode() == DifficultyMode::Ghost)
            ghostMode->Stop();
        // Three endings: completed with lives left plays the credits, leaving with lives left only
        // fades out, and no lives left means game over, whatever `gameCompleted` says.
        if (settings->CurrentGameLifes() > 0 && gameCompleted)
            co_await PlayCredits(token);
        else if (settings->CurrentGameLifes() > 0) {
            co_await sceneTransitionView->Show(2, token);
            gameRestarter->EndGame();
            SetPlayerActive(false);
        } else
            co_await PlayGameOver(token);
        checkableEventsProvider->Reset();
        checkableAssetEventsProvider->Reset();
        // Counted once the game is over, so the menu is given 0 before the first game and 1 before
        // the second.
        ++gameLoops;
        cutsceneManager->StopCutscenes();
        co_await sceneLoader->UnloadScene(gameSceneName);
    }
    OnMainGameEnd();
    co_return true;
}

Task<> CrewmoorGame::SpawnAtCurrentPuzzle(CancellationToken token) {
    // Reads the manager's current puzzle, so call it only after ShowTutorialPuzzle or
    // ShowNextPuzzle has selected one.
    playerSpawnTransform = firstPuzzleManager->PlayerPuzzleTransform();
    co_await playerInputController->SpawnPlayer(playerSpawnTransform, firstPuzzleManager->PuzzlePlayerBeginStandingUp(),
                                                firstPuzzleManager->PlayerIsVisible(), token);
}

Task<> CrewmoorGame::PlayIntroduction(CancellationToken token) {
    // Empty entries in the list are passed over, and a game without a cutscene of this name skips
    // the whole introduction.
    const Ref<ICutscene> intro = cutsceneManager->Cutscenes().FirstOrDefault(
        [](const Ref<ICutscene>& cutscene) { return cutscene && cutscene->CutSceneName() == "Introduction"; });
    if (!intro)
        co_return;
    intro->Transform()->SetActive(true);
    const Ref<AudioMixer> effects = audioProvider->GetSfxMixer()->MixerResult();
    // The reverb is held down for the length of the introduction; the last line of this method
    // brings it back to 0.
    effects->SetFloat(reverbParameter, -80);
    co_await timeAdapter->Delay(100);
    // The task is kept and awaited after the reveal has been started, so that the cutscene and the
    // fade from the loading screen overlap.
    const Task<> playing = cutsceneManager->PlayCutscene("Introduction", 2, true, true, token);
    Detach(sceneTransitionView->Hide(0.5f, token));
    co_await playing;
    // The fade is fitted to what remains of the cutscene: with 3 left it is given 2. The cutscene
    // is stopped only after a further delay, behind the covered screen.
    co_await sceneTransitionView->Show(intro->LeftTime() - 1, token);
    co_await timeAdapter->Delay(750);
    cutsceneManager->StopCutscene(std::string("Introduction"));
    effects->SetFloat(reverbParameter, 0);
}

Task<> CrewmoorGame::PlayCredits(CancellationToken token) {
    co_await sceneTransitionView->Show(1, token);
    // The game is ended and the player switched off only once the screen is covered.
    gameRestarter->EndGame();
    SetPlayerActive(false);
    const Task<> credits =
        cutsceneManager->PlayCutscene("Credits", static_cast<float>(creditsFadeOutTime), true, false, token);
    co_await sceneTransitionView->Hide(1, token);
    co_await credits;

    const bool hard = settings->DifficultyMode() == DifficultyMode::Hard;
    if (const auto view = ViewExtensions::GetFirstViewOfType<ICompleteGameUIView>(canvasRoot->GameViews())) {
        Detach(view->Show(token));
        // On Hard the text key is left empty; other difficulties name the challenge text.
        const Task<> complete = view->ShowGameComplete(hard ? "" : "endgame_ui_text_challenge", token);
        if (hasPostCreditsScene) {
            // With a post-credits scene the view may not hold up the sequence for ever: its
            // completion or the delay, whichever comes first, moves on and hides it. Otherwise the
            // view is awaited to its end.
            co_await WhenAny(complete, timeAdapter->Delay(50000, token));
            Detach(view->Hide(token));
        } else
            co_await complete;
    }

    co_await sceneTransitionView->Show(token);
    cutsceneManager->StopCutscene(std::string("Credits"));
    const Task<> postCredits = cutsceneManager->PlayCutscene("PostCredits", 0, true, false, token);
    Detach(sceneTransitionView->Hide(1, token));
    co_await postCredits;
    OnMainGameTotalCompleted();
}

Task<> CrewmoorGame::PlayGameOver(CancellationToken token) {
    gameRestarter->EndGame();
    OnGameOver();
    co_await sceneTransitionView->Show(2, token);
    SetPlayerActive(false);
    co_await timeAdapter->Delay(500, token);
    Detach(sceneTransitionView->Hide(1, token));
    co_await gameOverCutscenesProvider->GetCutsceneForCurrentPlayer(5, true, false, token);
    // Must follow the cutscene above, because the subtitle depends on which one was played:
    // "GameOver1" takes the first text, any other name the second.
    const std::string subtitle = cutsceneManager->LastCutscenePlayedName() == "GameOver1"
                                     ? "gameover_ui_text_subtitle1"
                                     : "gameover_ui_text_subtitle2";
    const auto view = ViewExtensions::GetFirstViewOfType<IGameOverUIView>(canvasRoot->GameViews());
    if (view)
        co_await view->ShowGameOver(subtitle, token);
    // This wait applies even when there is no game over view, and the cutscene is stopped only
    // after it.
    co_await timeAdapter->Delay(9000, token);
    cutsceneManager->StopCutscene(cutsceneManager->LastCutscenePlayedName());
    if (view)
        Detach(view->Hide(token));
}

Task<> CrewmoorGame::PlayCurrentLevel(CancellationToken token) {
    // Shared, because the event handlers and the detached BackToMenu hold the life as well and may
    // still use it after this coroutine has moved on.
    const auto life = MakeShared<Life>();
    life->token = token;

    SetPlayerActive(true);
    player->Free();
    // Subscribed before the enemies start, so a death during the setup is not lost: the outcome is
    // then already set when it is awaited below, and the wait ends at once.
    life->death = enemiesStarter->OnPlayerIsDead.Subscribe(this, [this, life] { EndLevel(life); });
    co_await enemiesStarter->StartEnemies(token);
    for (const Ref<IEnemyDoorTrigger>& doorTrigger : Scenes::FindAll<IEnemyDoorTrigger>())
        doorTrigger->Init();
    itemsInteractorPreview->Begin();
    StartCameraWhereItLooks(*player);
    audioProvider->SetNormalPostEffects();
    chaseAudioBehaviour->Initialize(enemiesStarter->Enemies(), token);
    // Until the leave handler is subscribed, a pause could not be heard ending the life.
    SetMenuPauseAllowed(false);
    co_await playerInputController->InitPlayerInput(token);
    canvasRoot->HideCenterPoint();
    co_await timeAdapter->Delay(500);
    firstPuzzleManager->SetCurrentPuzzleShown();
    // The reveal is detached in both cases, so control is handed over while the screen is still
    // clearing.
    if (cutsceneManager->IsPlaying())
        Detach(RevealAfterCutscene(token));
    else
        Detach(sceneTransitionView->Hide(1.25f, token));
    HandOverControl(*player, *canvasRoot);
    gameProgressService->OnStartNewDay();
    life->leave = playerInputController->OnBackToMainMenu.Subscribe(this, [this, life] { Detach(BackToMenu(life)); });
    life->completedEvent = checkableEventsProvider->GetCheckableEvent(gameCompletedEvent);
    life->completed = life->completedEvent->OnAchieve.Subscribe(this, [this, life] { CompleteGame(life); });
    SetMenuPauseAllowed(true);

    // The life is played during this wait. Everything below is the common teardown for all three
    // outcomes.
    co_await life->outcome;

    if (life->completedEvent)
        life->completedEvent->OnAchieve.Unsubscribe(life->completed);
    playerInputController->OnBackToMainMenu.Unsubscribe(life->leave);
    // After a death EndLevel has already removed this handler; the other two outcomes leave it to
    // this line.
    enemiesStarter->OnPlayerIsDead.Unsubscribe(life->death);
    SetMenuPauseAllowed(false);
    canvasRoot->HideCenterPoint();
    co_await playerInputController->StopPlayerInput(token);
    // EndLevel has already taken the life, so this is the number left: caught with 3, it reads 2
    // and "{0}" becomes "2". The first branch is the last death, the second a death with lives to
    // spare, and the third covers completing or leaving, where `levelPlaying` is false.
    const int lives = settings->CurrentGameLifes();
    if (levelPlaying && lives < 1) {
        co_await sceneTransitionView->Show(3, token);
        Detach(sceneTransitionView->ShowLoading(token));
        co_await timeAdapter->Delay(4000, token);
        Detach(sceneTransitionView->Hide(2, token));
    } else if (levelPlaying) {
        co_await timeAdapter->Delay(TimeSpan(2), token);
        const std::string message = Strings::ReplaceAll(localizationService->GetLocalizedText("ingame_msg_died_info"),
                                                        "{0}", std::to_string(lives));
        co_await sceneTransitionView->Show(token);
        // What happened is said at once, over the lanterns of the lives left; the alarm lights over those put out
        // flicker, and then the line names the number, so that the number on screen is always the number burning.
        Detach(sceneTransitionView->ShowTitle(localizationService->GetLocalizedText(caughtMessage), "", token));
        // Once the lantern is out, the line and the row stay up together long enough to be read, and go together:
        // only then may the lost life's advert come.
        const Ref<ILifeProgressView> lifeProgress = sceneTransitionView->LifeProgressView();
        co_await lifeProgress->ShowLifeProgress(token);
        Detach(sceneTransitionView->ShowTitleFor(message, caughtLinesSeconds, token));
        co_await timeAdapter->Delay(TimeSpan(caughtLinesSeconds), token);
        co_await lifeProgress->Hide(token);
    } else
        Detach(sceneTransitionView->Show(0, token));
    // Sound is silenced only when the game is over; between two lives it is left alone.
    if (lives < 1 || !levelPlaying) {
        audioProvider->StopAll();
        audioProvider->SetNormalPostEffects();
        noiseManager->SetToSilence();
    }
    // Open doors that ask for it are shut for the next life; a door whose interactable is disabled
    // stays as it is.
    for (const Ref<IInteractable>& interactable : Scenes::FindAll<IInteractable>()) {
        const Ref<IOpenClose> door = ObjectOf(interactable)->Find<IOpenClose>();
        if (door && interactable->Enabled() && door->IsOpen() && door->CloseAutomaticallyOnRespawn())
            Detach(door->SetClosed(true, false));
    }
    // A kill or an accident has stopped the enemies already; for completing and leaving, this is
    // where they stop.
    enemiesStarter->StopEnemies();
    itemsInteractorPreview->Stop();
    player->Reset();
    pause->ForcePauseAndTimeScale(false, 1);
}

// Drops the life count before setting the outcome, because PlayCurrentLevel reads it on waking.
// Removing the death handler first keeps a second report in the same life from costing another
// one.
void CrewmoorGame::EndLevel(const Shared<Life>& life) {
    settings->SetCurrentGameLifes(settings->CurrentGameLifes() - 1);
    chaseAudioBehaviour->StopChase();
    enemiesStarter->OnPlayerIsDead.Unsubscribe(life->death);
    OnMainGamePlayerDeath();
    life->outcome.TrySetResult(true);
}

// Leaves the lives untouched, since the credits need at least one left, and sets both flags before
// the outcome is released.
void CrewmoorGame::CompleteGame(const Shared<Life>& life) {
    levelPlaying = false;
    gameCompleted = true;
    player->PlayerMovement()->SetCanMove(false);
    OnMainGameCompleted();
    life->outcome.TrySetResult(true);
}

Task<> CrewmoorGame::RevealAfterCutscene(CancellationToken token) {
    // Once, not a repeated check: the cutscene hides the game by itself.
    co_await Wait::RealSeconds(0.2);
    co_await sceneTransitionView->Hide(0.5f, token);
}

Task<> CrewmoorGame::ShowLostLifeAdvert(CancellationToken token) {
    // Ghost mode shows no advert, and neither does a displayer that has none ready; the next life
    // then follows at once.
    if (settings->DifficultyMode() == DifficultyMode::Ghost || !adsIVDisplayer->CanDisplayAd("LOSE_LIFE"))
        co_return;
    // The next life begins once the advert is gone, so that it covers none of the lines that tell where the life
    // begins. The service has 10 s of real time to open it; an advert that never opens, or errs, holds nothing up.
    bool opened = false, ended = false;
    const Subscription open = adsIVCallbacks->OnIVOpenedEvent.Subscribe(this, [&opened] { opened = true; });
    const Subscription close = adsIVCallbacks->OnIVClosedEvent.Subscribe(this, [&ended] { ended = true; });
    const Subscription error = adsIVCallbacks->OnIVErrorEvent.Subscribe(this, [&ended](int) { ended = true; });
    // The handlers write to locals of this coroutine, so they must be removed on every way out;
    // declared after those locals, the guard is destroyed before them.
    const ScopeGuard unsubscribe([&] {
        adsIVCallbacks->OnIVOpenedEvent.Unsubscribe(open);
        adsIVCallbacks->OnIVClosedEvent.Unsubscribe(close);
        adsIVCallbacks->OnIVErrorEvent.Unsubscribe(error);
    });
    // Requested only after the subscriptions, so that an advert which opens or fails at once is
    // still noticed.
    Detach(adsIVDisplayer->DisplayAd("LOSE_LIFE"));
    const double since = Time::RealTime();
    // An advert that opens after 3 s is no longer bound by the limit and is waited for until it
    // closes, errs or the token is cancelled; one not open after 10 s is given up.
    while (!ended && !token.IsCancelled() && (opened || Time::RealTime() - since < 10))
        co_await Wait::NextFrame();
}

// Takes the life by value, so that the coroutine keeps it alive across its waits. `levelPlaying`
// goes false before the fade, so a death during the fade cannot bring up the caught screen.
Task<> CrewmoorGame::BackToMenu(Shared<Life> life) {
    levelPlaying = false;
    player->PlayerMovement()->SetCanMove(false);
    player->PlayerCamera()->SetCanLook(false);
    const Task<> showing = sceneTransitionView->Show(1, life->token);
    Detach(sceneTransitionView->ShowLoading(life->token));
    co_await showing;
    // Set only once the screen is covered, which hides the teardown that PlayCurrentLevel then
    // begins.
    life->outcome.TrySetResult(true);
    OnGameBackToMenu();
}

} // namespace Crewmoor::Game
