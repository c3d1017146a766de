/*
 * Declares the component that conducts a session and holds the state its coroutines share. The
 * collaborators arrive in two ways: registered fields and services are listed in COMPONENT, while
 * objects belonging to a scene are looked up as the session runs. PlayGameSequence is the way in;
 * it calls PlayCurrentLevel once per life and afterwards reads the private flags, which the life's
 * event handlers have written.
 */
#pragma once

#include "ads/api/ads.h"
#include "ads/api/ghost_mode.h"
#include "app/api/audio.h"
#include "app/api/audio_zones.h"
#include "app/api/item_data.h"
#include "app/api/localization.h"
#include "app/api/scene_loader.h"
#include "app/api/session.h"
#include "app/api/time_adapter.h"
#include "app/session/enemies_starter.h"
#include "app/session/game_menu_manager.h"
#include "cutscenes/api/character_cutscenes.h"
#include "cutscenes/api/cutscenes.h"
#include "environment/api/noise.h"
#include "interaction/api/codes.h"
#include "player/api/chase.h"
#include "player/api/controls.h"
#include "player/api/hands.h"
#include "puzzles/api/items_facade.h"
#include "puzzles/api/starting_puzzles.h"
#include "state/api/checkable_events.h"
#include "state/api/progression.h"
#include "state/api/settings.h"

namespace Crewmoor::Game {

/// The main game: from the first menu to the moment the player closes it, a loop of games, each played as lives until
/// the level is completed, the lives are used up or the player leaves. It survives every scene load once awake.
class CrewmoorGame final : public TolbarrowsGame, public virtual IMainGame {
    std::string chapterName;
    // Loaded on top of the running scenes at the start of a game and unloaded by the same name at
    // its end.
    std::string gameSceneName;
    Ref<IGhostMode> ghostMode;
    // Handed to the credits cutscene as its fade-out time.
    int creditsFadeOutTime = 110;
    // Decides only whether the completion view is limited in time; the "PostCredits" cutscene is
    // requested either way.
    bool hasPostCreditsScene = false;
    Ref<ICutsceneFromPlayerSwaperProvider> gameOverCutscenesProvider;
    Ref<GameMenuManager> gameMenuManager;
    // A localization key, not the text itself; it is looked up when the title is shown, and a game
    // in tutorial mode skips it.
    std::string messageMission = "start_ui_text_objective1";

    Ref<IPlayer> player;
    Ref<ICanvasRoot> canvasRoot;
    Ref<IAudioProvider> audioProvider;
    Ref<IMusicController> musicController;
    Ref<ISceneLoaderService> sceneLoader;
    Ref<ISceneTransitionView> sceneTransitionView;
    Ref<IItemsFacade> itemsFacade;
    Ref<IPlayerChaseDetector> chaseAudioBehaviour;
    Ref<IZonesDataProvider> zonesDataProvider;
    Ref<ILocalizationService> localizationService;
    Ref<INoiseManager> noiseManager;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<ICheckableTypedEventsProvider<Ref<IAssetData>>> checkableAssetEventsProvider;
    Ref<ISettings> settings;
    Ref<IAdsIVDisplayer> adsIVDisplayer;
    Ref<IAdsIVCallbacks> adsIVCallbacks;
    Ref<IGameRestarter> gameRestarter;
    Ref<IGameProgressService> gameProgressService;
    Ref<ICutsceneManager> cutsceneManager;
    Ref<ITimeAdapter> timeAdapter;
    Ref<IItemsInteractorPreview> itemsInteractorPreview;
    Ref<IPauseController> pause;

public:
    // A new configured member or service needs its entry here as well as its declaration. The
    // private members further down are not listed, because the code fills them itself.
    COMPONENT(CrewmoorGame, TolbarrowsGame, FIELD(chapterName), FIELD(gameSceneName), FIELD(ghostMode),
              FIELD(creditsFadeOutTime), FIELD(hasPostCreditsScene), FIELD(gameOverCutscenesProvider),
              FIELD(gameMenuManager), FIELD(messageMission), SERVICE(player), SERVICE(canvasRoot),
              SERVICE(audioProvider), SERVICE(musicController), SERVICE(sceneLoader), SERVICE(sceneTransitionView),
              SERVICE(itemsFacade), SERVICE(chaseAudioBehaviour), SERVICE(zonesDataProvider),
              SERVICE(localizationService), SERVICE(noiseManager), SERVICE(checkableEventsProvider),
              SERVICE(checkableAssetEventsProvider), SERVICE(settings), SERVICE(adsIVDisplayer),
              SERVICE(adsIVCallbacks), SERVICE(gameRestarter), SERVICE(gameProgressService), SERVICE(cutsceneManager),
              SERVICE(timeAdapter), SERVICE(itemsInteractorPreview), SERVICE(pause));

    // Loading this scene counts as leaving the game: BeforeSceneLoaded then runs the end hook and
    // drops the config managers.
    static constexpr const char* launcherSceneName = "GameLauncherScene";
    // The checkable event whose achievement completes the game; each life subscribes to it anew.
    static constexpr const char* gameCompletedEvent = "GameCompleted";
    /// What the caught screen says before it names the lives left.
    static constexpr const char* caughtMessage = "ingame_msg_caught";

    /// The level that each game plays.
    const std::string& GameSceneName() const { return gameSceneName; }

    // Games finished in this sequence, so 0 while the first is being played.
    int CurrentGameLoops() const override { return gameLoops; }
    const std::string& ChapterName() const { return chapterName; }
    /// True when the player closed the menu.
    Task<bool> PlayGameSequence(CancellationToken token) override;
    /// One life; it leaves `levelPlaying`, `gameCompleted` and the lives for the session to read.
    Task<> PlayCurrentLevel(CancellationToken token);
    void OnSceneLoaded(int sceneIndex);
    void BeforeSceneLoaded(std::string sceneName);

protected:
    void Awake() override;

private:
    // Defined beside the coroutines that use it; here only its name is needed, for the shared
    // pointers below.
    struct Life;

    Task<> PlayIntroduction(CancellationToken token);
    Task<> PlayCredits(CancellationToken token);
    Task<> PlayGameOver(CancellationToken token);
    Task<> SpawnAtCurrentPuzzle(CancellationToken token);
    void SetPlayerActive(bool active);
    void SetMenuPauseAllowed(bool allowed);
    void EndLevel(const Shared<Life>& life);
    void CompleteGame(const Shared<Life>& life);
    // By value, unlike the two plain handlers above, because a coroutine must own what it uses
    // after a wait.
    Task<> BackToMenu(Shared<Life> life);
    Task<> RevealAfterCutscene(CancellationToken token);
    Task<> ShowLostLifeAdvert(CancellationToken token);

    int gameLoops = 0;
    // Takes the menu's answer; false ends the sequence.
    bool gamePlaying = true;
    // True while further lives may follow. Completing the game or leaving clears it at once; using
    // up the lives clears it only after the life has been torn down.
    bool levelPlaying = true;
    // Separates a completed game from one that was left, as both clear `levelPlaying`.
    bool gameCompleted = false;
    // Replaced at the start of every life.
    CancellationSource cancellationTokenSourceLevel;
    Ref<Transform> playerSpawnTransform;
    Ref<IPlayerInputController> playerInputController;
    // Found once, before the first game, and used for all of them.
    Ref<IAudioZonesController> audioZonesController;
    List<Ref<IPasswordGenerator>> passwordGenerators;
    // Belongs to the game scene, like the enemies starter below: both are found again after each
    // load and should not be used once the scene is unloaded.
    Ref<IFirstPuzzleManager> firstPuzzleManager;
    Ref<EnemiesStarter> enemiesStarter;
};

} // namespace Crewmoor::Game
