// A reduced main game for trying a level alone, the initialisers it starts, and the reaction bases on the main game's
// lifecycle.

#include "ai/api/zones.h"
#include "app/api/cancellation.h"
#include "app/api/game_ends_consequence.h"
#include "app/api/session.h"
#include "app/api/time_adapter.h"
#include "app/session/enemies_starter.h"
#include "app/session/player_control.h"
#include "app/session/teleports.h"
#include "player/api/controls.h"
#include "player/api/hands.h"
#include "player/api/trap_maker.h"
#include "puzzles/api/items_facade.h"
#include "state/api/settings.h"
#include "state/settings/settings_persistence.h"
#include "ui/api/canvas_root.h"
#include "ui/api/transition.h"

namespace Tolbarrows::Game {

/// A main game without menu, lives, cutscenes or adverts: the player plays one endless life at one place. Only
/// `OnMainGameStart` is ever raised, and the level start is not, so route switches do not act here.
class BasicGame final : public TolbarrowsGame, public virtual IMainGame {
    Ref<GameSettingsLoader> gameSettingsLoader;
    Ref<Transform> playerSpawnTransform;
    Ref<IPlayer> player;
    Ref<ISceneTransitionView> sceneTransitionView;
    Ref<ISettings> settings;
    Ref<ICanvasRoot> canvasRoot;
    Ref<IGameRestarter> gameRestarter;
    Ref<ITimeAdapter> timeAdapter;
    Ref<IItemsInteractorPreview> itemsInteractorPreview;
    Ref<ICancellationTokenProvider> ctProvider;
    Ref<IGameProgressService> gameProgressService;

public:
    COMPONENT(BasicGame, TolbarrowsGame, FIELD(gameSettingsLoader), FIELD(playerSpawnTransform), SERVICE(player),
              SERVICE(sceneTransitionView), SERVICE(settings), SERVICE(canvasRoot), SERVICE(gameRestarter),
              SERVICE(timeAdapter), SERVICE(itemsInteractorPreview), SERVICE(ctProvider),
              OPTIONAL_SERVICE(gameProgressService));

    int CurrentGameLoops() const override { throw std::logic_error("BasicGame.CurrentGameLoops is not implemented"); }

    Task<bool> PlayGameSequence(CancellationToken token) override {
        playerInputController = Find<IPlayerInputController>();
        gameSettingsLoader->LoadSettings();
        gamePlaying = true;
        while (gamePlaying) {
            settings->SetIsPlaying(true);
            levelPlaying = true;
            settings->UpdateTransparency();
            gameRestarter->StartGame();
            OnMainGameStart();
            if (!teleportsStarted) {
                StartTeleportZones(*player, sceneTransitionView, gameProgressService);
                teleportsStarted = true;
            }
            co_await playerInputController->SpawnPlayer(playerSpawnTransform, true, true, token);
            player->PlayerTransform()->SetActive(true);
            levelPlaying = true;
            while (levelPlaying) {
                cancellationTokenSourceLevel = CancellationSource::Linked(token);
                co_await PlayerInitialization(cancellationTokenSourceLevel.Token());
            }
        }
        co_return true;
    }

protected:
    void Awake() override { Owner().KeepAcrossLoads(); }
    void Start() override { Detach(StartTesting()); }

private:
    Task<> StartTesting() {
        Detach(sceneTransitionView->Show(0, {}));
        Detach(sceneTransitionView->ShowTitle("TESTING STARTS!!", "", {}));
        co_await timeAdapter->Delay(100);
        co_await PlayGameSequence(ctProvider->GetToken());
    }

    Task<> PlayerInitialization(CancellationToken token) {
        itemsInteractorPreview->Begin();
        StartCameraWhereItLooks(*player);
        co_await playerInputController->InitPlayerInput(token);
        canvasRoot->HideCenterPoint();
        co_await timeAdapter->Delay(500);
        Detach(sceneTransitionView->Hide(1.25f, token));
        HandOverControl(*player, *canvasRoot);
        // The life lasts as long as the application.
        co_await CompletionSource<bool>();
    }

    bool gamePlaying = true;
    bool levelPlaying = true;
    /// The level is this scene, loaded once.
    bool teleportsStarted = false;
    Ref<IPlayerInputController> playerInputController;
    CancellationSource cancellationTokenSourceLevel;
};

/// Prepares part of the level when a main game starts.
class GameInitializer : public Component {
public:
    COMPONENT(GameInitializer, Component);

    virtual void Initialize() = 0;
};

/// Starts the level's enemies when the main game starts, with a token that is never cancelled.
class AIGameInitializer final : public GameInitializer {
    Ref<TolbarrowsGame> mainGame;
    Ref<IZonesDataProvider> zonesDataProvider;

public:
    COMPONENT(AIGameInitializer, GameInitializer, FIELD(mainGame), SERVICE(zonesDataProvider));

    void Initialize() override {
        enemiesStarter = Scenes::Find<EnemiesStarter>();
        zonesDataProvider->OnStartGame();
        Detach(enemiesStarter->StartEnemies({}));
        initialized = true;
    }

protected:
    void Awake() override { mainGame.As<IMainGame>()->OnMainGameStart.Subscribe(this, &AIGameInitializer::Initialize); }

private:
    Ref<EnemiesStarter> enemiesStarter;
    bool initialized = false;
};

/// Places the level's items when the main game starts.
class ItemSpawnerGameInitializer final : public GameInitializer {
    Ref<TolbarrowsGame> mainGame;
    Ref<IItemsFacade> itemsFacade;

public:
    COMPONENT(ItemSpawnerGameInitializer, GameInitializer, FIELD(mainGame), SERVICE(itemsFacade));

    void Initialize() override {
        itemsFacade->OnStartGame();
        initialized = true;
    }

protected:
    void Awake() override {
        mainGame.As<IMainGame>()->OnMainGameStart.Subscribe(this, &ItemSpawnerGameInitializer::Initialize);
    }

private:
    bool initialized = false;
};

/// Forces the difficulty of a test scene.
class GameSettingsConfigurator final : public Component {
    DifficultyMode difficulty = DifficultyMode::Ghost;
    Ref<ISettings> settings;

public:
    COMPONENT(GameSettingsConfigurator, Component, FIELD(difficulty), SERVICE(settings));

protected:
    void Awake() override { settings->SetDifficultyMode(difficulty); }
};

/// Reacts to every start of the main game on its own object; without one it never reacts.
class OnMainGameStartConsequence : public Component {
public:
    COMPONENT(OnMainGameStartConsequence, Component);

protected:
    void Awake() override {
        mainGame = Find<IMainGame>();
        if (mainGame)
            mainGame->OnMainGameStart.Subscribe(this, &OnMainGameStartConsequence::DoOnMainGameStart);
    }

    virtual void DoOnMainGameStart() = 0;

    Ref<IMainGame> mainGame;
};

/// Hands the trap gadget its start amount and the current character's spawner.
class InitTrapMakerOnMainGameStart final : public OnMainGameStartConsequence {
    int characterID = 1;
    Ref<IPlayer> player;
    Ref<ISettings> settings;

public:
    COMPONENT(InitTrapMakerOnMainGameStart, OnMainGameStartConsequence, FIELD(characterID), SERVICE(player),
              SERVICE(settings));

protected:
    void DoOnMainGameStart() override {
        const Ref<IPlayerTrapMaker> trapMaker = player->PlayerTransform()->FindInChildren<IPlayerTrapMaker>(true);
        trapMaker->OnStartGame(characterID, settings->StartTraps());
    }
};

/// Reacts when the player leaves a game through the pause menu, from the main game on its own object.
class OnGameBackToMenu : public Component {
public:
    COMPONENT(OnGameBackToMenu, Component);

protected:
    void Start() override {
        mainGame = Find<IMainGame>();
        if (mainGame)
            mainGame->OnGameBackToMenu.Subscribe(this, &OnGameBackToMenu::DoOnGameBackToMenu);
    }

    virtual void DoOnGameBackToMenu() = 0;

    Ref<IMainGame> mainGame;
};

void OnGameEndsConsequence::Start() {
    gameRestarter->OnEndGame.Subscribe(this, &OnGameEndsConsequence::DoOnGameEnds);
}

} // namespace Tolbarrows::Game
