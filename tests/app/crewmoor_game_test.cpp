/*
 * Plays whole sessions of the game, from the splash through the menu and a level back to the menu
 * or to quitting, against fakes that note what is asked of them. Launch loads the launcher scene,
 * finds the fakes and counts the game's events; AwaitMenu, StartGame and AwaitLife then run frames
 * until the session reaches that stage. The tests steer by the menu's choice, the player's death
 * and the completion event. They read the outcome from the event counters, the fakes' state and
 * the number of matching notes.
 */
#include "app/services/singleton.h"
#include "app/session/crewmoor_game.h"
#include "app/session_doubles.h"
#include "platform/audio/mixer.h"
#include "platform/input/device.h"
#include "platform/render/render.h"
#include "platform/storage/preferences.h"

namespace Testing {
namespace {

using Crewmoor::Game::CrewmoorGame;

// SPLASH is a mark, not a value: Launch replaces it with the splash's seconds before the text is
// loaded.
constexpr const char* launcherScene = R"(
- {name: Services, components: [SessionDoubles]}
- name: Launcher
  components: [{GameLauncher: {gameToLaunch: /Game, splashScreen: /Splash}}]
- {name: Splash, components: [{FakeSplash: {seconds: SPLASH}}]}
- {name: AudioZones, components: [FakeAudioZones]}
- name: Game
  components:
    - CrewmoorGame: {gameSceneName: TestLevel, gameMenuManager: ., ghostMode: ., gameOverCutscenesProvider: .}
    - GameMenuManager: {mainMenuSceneName: TestMenu}
    - FakeInputController
    - FakeGhostMode
    - FakeGameOverCutscenes
)";

// The children of StartingPuzzles are the places where lives begin, in this order: the first life
// at Tutorial, the next at Cellar. The three doors differ in one field each, as a door that does
// not close by itself or is not enabled must stay open between lives.
constexpr const char* levelScene = R"(
- name: StartingPuzzles
  components: [FakeStartingPuzzles]
  children: [{name: Tutorial}, {name: Cellar}, {name: Attic}]
- {name: Enemies, components: [{EnemiesStarter: {enemiesAIsObjects: [../Guard]}}]}
- {name: Guard, components: [FakeBrain, FakeKiller]}
- {name: CellarDoor, components: [FakeDoor]}
- {name: StuckDoor, components: [{FakeDoor: {autoClose: false}}]}
- {name: LockedDoor, components: [{FakeDoor: {enabledItem: false}}]}
)";

/// The launcher scene with its stand-ins, and a level and a menu to load by name.
struct SessionTest : EngineTest {
    // The journal outlives a single test, so it is emptied first; otherwise notes of an earlier
    // test would be counted here. The scenes must be provided before a game asks for them by name,
    // and a test may provide TestLevel again to replace this one.
    SessionTest() {
        journal.clear();
        Content::Provide("scenes/TestMenu.yaml", "- {name: MenuRoot}");
        Content::Provide("scenes/TestLevel.yaml", levelScene);
        Content::Provide("audio/test/effects.yaml",
                         "type: AudioMixer\ngroups: {Sfx: {}}\nexposed: {SFXReverbVolume: Sfx.reverb}");
    }

    // Call this first in a test: the references below are empty until it has run. The difficulty
    // is set after loading, yet before a game starts from the menu.
    void Launch(::Tolbarrows::Data::DifficultyMode difficulty = ::Tolbarrows::Data::DifficultyMode::Easy,
                int splashSeconds = 2) {
        Load(Strings::ReplaceAll(launcherScene, "SPLASH", std::to_string(splashSeconds)), "Launcher");
        settings = Resolve<ISettings>().As<FakeSettings>();
        settings->difficulty = difficulty;
        menu = Resolve<IMainMenu>().As<FakeMainMenu>();
        game = Scenes::Find<CrewmoorGame>();
        input = Scenes::Find<FakeInputController>();
        events = Resolve<ICheckableEventsProvider>().As<FakeCheckableEvents>();
        // The counters run through the whole test and are not reset between games. Events raised
        // while the scene loads come before these subscriptions and are not counted.
        game->OnMainGameStart.Subscribe(&listener, [this] { ++starts; });
        game->OnMainGameEnd.Subscribe(&listener, [this] { ++ends; });
        game->OnGameOver.Subscribe(&listener, [this] { ++gameOvers; });
        game->OnGameBackToMenu.Subscribe(&listener, [this] { ++backToMenu; });
        game->OnMainGamePlayerDeath.Subscribe(&listener, [this] { ++deaths; });
        game->OnMainGameTotalCompleted.Subscribe(&listener, [this] { ++completions; });
    }

    // A failed ASSERT leaves only this helper, not the test that called it, so later expectations
    // may fail as a consequence.
    void AwaitMenu() {
        ASSERT_TRUE(RunUntil([&] { return menu->waiting; }, 40));
    }

    /// Plays from the menu until the player has control of a new life.
    void StartGame() {
        AwaitMenu();
        menu->Choose(true);
        AwaitLife();
    }
    // Waits for one more "new day" than has been noted at the call. It therefore has to follow
    // directly on the choice or the death that brings the new life: called after that day was
    // noted, it would wait for yet another one.
    void AwaitLife() {
        const int days = Noted("new day");
        ASSERT_TRUE(RunUntil([&] { return Noted("new day") > days; }, 40));
        RunFrames(2);
    }
    // Resolved anew at each call, so no reference to the player is held from one life to the next.
    Ref<FakePlayer> Player() { return Resolve<IPlayer>().As<FakePlayer>(); }
    void Die() { Player()->ForceDeath(); }

    Ref<FakeSettings> settings;
    Ref<FakeMainMenu> menu;
    Ref<CrewmoorGame> game;
    Ref<FakeInputController> input;
    Ref<FakeCheckableEvents> events;
    int starts = 0, ends = 0, gameOvers = 0, backToMenu = 0, deaths = 0, completions = 0;
};

TEST_F(SessionTest, TheSplashLeadsToTheMenuWhichWaitsForItsLongestDelayWithoutTheAppOpenAdvert) {
    Launch();
    AwaitMenu();
    // The splash ends after 2 s; the app-open advert never closes, so the menu waits its 12 s limit.
    EXPECT_NEAR(menu->shownAt, 14, 0.1);
    EXPECT_EQ(Noted("loading with splash over 12"), 1);
    EXPECT_EQ(Noted("campaign LAUNCH"), 1);
    EXPECT_EQ(Noted("playlist Menu"), 1);
    EXPECT_EQ(Preferences::GetInt("Age"), 16) << "without an age popup the age is taken as 16";
    EXPECT_FALSE(Player()->Owner().ActiveSelf());
}

// The splash length of -1 stands for a splash that does not end.
TEST_F(SessionTest, ASplashThatNeverEndsIsGivenFiveSeconds) {
    Launch(::Tolbarrows::Data::DifficultyMode::Easy, -1);
    AwaitMenu();
    // 5 s for the splash and then the 12 s limit of the menu make 17, against 2 + 12 = 14 for a
    // splash that ends by itself.
    EXPECT_NEAR(menu->shownAt, 17, 0.1);
}

TEST_F(SessionTest, ClosingTheMenuEndsTheLauncherSequenceAndAsksTheProgramToQuit) {
    Launch();
    AwaitMenu();
    menu->Choose(false);
    ASSERT_TRUE(RunUntil([] { return Runtime::QuitRequested(); }));
    // The end is announced although no game had started.
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(starts, 0) << "the level is never loaded";
    EXPECT_EQ(Resolve<ICancellationTokenProvider>().As<FakeTokenProvider>()->cancelled, 1);
    EXPECT_EQ(Logged("Back to select game"), 1);
    EXPECT_EQ(Logged("Game is playing? False"), 1);
    EXPECT_FALSE(Scenes::Get("TestMenu")) << "the menu is unloaded also when it was closed";
}

// Plays three games in one session: one completed, one lost and one left through the pause menu.
// Notes and counters add up over all of them, so each expected number includes the games before
// it.
TEST_F(SessionTest, EachEndOfAGameLeadsBackToAMenuAndTheNextGameStartsClean) {
    Launch();

    // A death with lives left: the next starting situation, a message with the lives left, sounds keep playing.
    StartGame();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(settings->CurrentGameLifes(), 3);
    EXPECT_TRUE(Player()->Owner().ActiveSelf());
    EXPECT_EQ(Noted("spawned at Tutorial"), 1);
    EXPECT_EQ(Noted("started Guard"), 1);
    Die();
    AwaitLife();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(settings->CurrentGameLifes(), 2);
    EXPECT_EQ(Noted("title 2 lives left"), 1);
    EXPECT_EQ(Noted("life progress"), 1);
    EXPECT_EQ(Noted("spawned at Cellar"), 1);
    EXPECT_EQ(Noted("advert LOSE_LIFE"), 1);
    EXPECT_EQ(Noted("sounds stopped"), 0);
    EXPECT_FALSE(Get<FakeDoor>("/CellarDoor")->open) << "closed between lives, at once";
    EXPECT_TRUE(Get<FakeDoor>("/StuckDoor")->open);
    EXPECT_TRUE(Get<FakeDoor>("/LockedDoor")->open);

    // Completion: credits, the complete game, and back to the menu with the level unloaded.
    events->GetCheckableEvent(CrewmoorGame::gameCompletedEvent)->Achieve();
    // Checked without running a frame in between: movement is off as soon as the event is
    // achieved.
    EXPECT_FALSE(Player()->movement->CanMove());
    AwaitMenu();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Noted("cutscene Credits"), 1);
    EXPECT_EQ(Noted("cutscene PostCredits"), 1);
    EXPECT_EQ(Noted("sounds stopped"), 1);
    EXPECT_EQ(game->CurrentGameLoops(), 1);
    EXPECT_EQ(events->resets, 1);
    EXPECT_FALSE(Scenes::Get("TestLevel"));
    EXPECT_EQ(Noted("loading with splash over 12"), 1) << "a later pass shows the plain loading screen";
    EXPECT_EQ(Noted("campaign BACK_TO_MENU"), 1);
    EXPECT_EQ(Noted("advert BACK_TO_MENU"), 1);

    // Lives used up: three deaths, then the game-over cutscene.
    StartGame();
    EXPECT_EQ(settings->CurrentGameLifes(), 3) << "a new game has its lives again";
    // One from the first game and one from this one: a new game begins again at the first place
    // and not where the last one stopped.
    EXPECT_EQ(Noted("spawned at Tutorial"), 2);
    Die();
    AwaitLife();
    Die();
    AwaitLife();
    Die();
    AwaitMenu();
    EXPECT_EQ(gameOvers, 1);
    // One death in the first game and three in this one. The last of them counts as a death and as
    // a game over.
    EXPECT_EQ(deaths, 4);
    EXPECT_EQ(Noted("cutscene GameOver1"), 1);
    EXPECT_EQ(Noted("silence"), 2);
    // Loops count finished games however they ended: this one was lost, the one before completed.
    EXPECT_EQ(game->CurrentGameLoops(), 2);

    // Leaving through the pause menu: the game stays paused until the life has ended.
    StartGame();
    EXPECT_EQ(settings->CurrentGameLifes(), 3);
    const Ref<IPauseController> pause = Resolve<IPauseController>();
    // The pause stops the time scale, so leaving has to work while scaled time stands still.
    EXPECT_TRUE(Await(pause->PauseGame(false, {})));
    EXPECT_EQ(Time::Scale(), 0);
    input->OnBackToMainMenu();
    AwaitMenu();
    EXPECT_EQ(backToMenu, 1);
    EXPECT_EQ(Time::Scale(), 1);
    EXPECT_FALSE(pause->IsPaused());
    EXPECT_EQ(settings->CurrentGameLifes(), 3) << "leaving costs no life";
    EXPECT_EQ(gameOvers, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(game->CurrentGameLoops(), 3);
    // Starts are counted per game and not per life: the three games had 2, 3 and 1 lives played.
    EXPECT_EQ(starts, 3);

    menu->Choose(false);
    ASSERT_TRUE(RunUntil([] { return Runtime::QuitRequested(); }));
}

TEST_F(SessionTest, AGameOnHardHasOneLife) {
    Launch(::Tolbarrows::Data::DifficultyMode::Hard);
    StartGame();
    EXPECT_EQ(settings->CurrentGameLifes(), 1);
    // No AwaitLife follows, since the only life is spent and the session goes straight to the
    // menu.
    Die();
    AwaitMenu();
    EXPECT_EQ(gameOvers, 1);
    EXPECT_EQ(Noted("advert LOSE_LIFE"), 0);
}

TEST_F(SessionTest, GhostGamesHaveAdvertBreaksAndNoAdvertAfterADeath) {
    Launch(::Tolbarrows::Data::DifficultyMode::Ghost);
    StartGame();
    EXPECT_EQ(Noted("ghost breaks"), 1);
    // The same number of lives as on Easy; what differs is the adverts.
    EXPECT_EQ(settings->CurrentGameLifes(), 3);
    Die();
    AwaitLife();
    EXPECT_EQ(Noted("advert LOSE_LIFE"), 0);
    events->GetCheckableEvent(CrewmoorGame::gameCompletedEvent)->Achieve();
    AwaitMenu();
    EXPECT_EQ(Noted("ghost breaks stopped"), 1);
}

TEST_F(SessionTest, AStartupAdvertNotReadyByItsLimitIsNeitherWaitedForNorShownOnceTheGameHasBegun) {
    Launch();
    const Ref<FakeAds> ads = Resolve<IAdsIVDisplayer>().As<FakeAds>();
    ads->ready = false;
    StartGame();
    EXPECT_EQ(starts, 1);
    // The advert becomes ready only after the game has begun, and the run that follows gives a
    // late advert the time to appear.
    ads->ready = true;
    Run(2);
    EXPECT_EQ(Noted("advert STARTUP"), 0);
}

TEST_F(SessionTest, TheIntroductionAndTheMissionTitleOpenAGameUnlessTheSettingsSkipThem) {
    // Provided under the same name before Launch, this text takes the place of the constructor's
    // level. The introduction is inactive in it, so the later check for an active object shows
    // that the game switched it on.
    Content::Provide("scenes/TestLevel.yaml",
                     std::string(levelScene) + "- {name: Intro, active: false, components: [FakeIntroduction]}\n");
    Launch();
    settings->flags = {{"SkipIntro", false}, {"Tutorial", false}};
    StartGame();
    EXPECT_EQ(Noted("cutscene Introduction without reverb"), 1);
    EXPECT_EQ(Noted("transition shown over 2"), 1) << "over the intro's time left but one second";
    EXPECT_EQ(Noted("title start_ui_text_objective1"), 1);
    EXPECT_EQ(Content::Load<AudioMixer>("audio/test/effects")->GetFloat("SFXReverbVolume"), 0.0f);
    EXPECT_TRUE(At("/Intro")->ActiveSelf());

    // Changed while the first game still runs, for the second one to read. The notes below stay at
    // 1 because that game adds none.
    settings->flags = {{"SkipIntro", true}, {"Tutorial", true}};
    events->GetCheckableEvent(CrewmoorGame::gameCompletedEvent)->Achieve();
    StartGame();
    EXPECT_EQ(Noted("cutscene Introduction without reverb"), 1);
    EXPECT_EQ(Noted("title start_ui_text_objective1"), 1);
}

TEST_F(SessionTest, TheGamePacesTheDeviceWhenItWakesAndEachGameStartsWithTheFogOfTheDarkerSetting) {
    // Each value is set to the opposite of what is expected, so that the checks can pass only if
    // the game has written it.
    Device::SetTargetFrameRate(30);
    Device::SetVSync(true);
    Device::SetNeverSleep(false);
    Launch();
    EXPECT_EQ(Device::TargetFrameRate(), 60);
    EXPECT_FALSE(Device::VSync());
    EXPECT_TRUE(Device::NeverSleep());

    for (const bool darker : {true, false, true}) {
        settings->flags = {{"SkipIntro", true}, {"Tutorial", true}, {"Darker", darker}};
        // The fog starts each round opposite to the expected state. The order true, false, true
        // makes the game switch it on, off and on again within one session.
        Render::Settings().fog = !darker;
        StartGame();
        EXPECT_EQ(Render::Settings().fog, darker) << "Darker " << darker;
        events->GetCheckableEvent(CrewmoorGame::gameCompletedEvent)->Achieve();
    }
}

TEST_F(SessionTest, AnnouncingTheLauncherSceneEndsTheSessionAndDropsTheConfigurationSingletons) {
    Launch();
    AwaitMenu();
    // Taken while the singleton lives. The reference is constant, so it can turn false below only
    // because its object is gone.
    const Ref<CloudConfigManager> cloud = CloudConfigManager::Instance();
    const Ref<ISceneLoaderService> loader = Resolve<ISceneLoaderService>();
    // Another scene's name must leave the session running; only the launcher's own name ends it.
    loader->BeforeLoadScene("MainMenu");
    EXPECT_EQ(ends, 0);
    loader->BeforeLoadScene(CrewmoorGame::launcherSceneName);
    EXPECT_EQ(ends, 1);
    RunFrames(1);
    EXPECT_FALSE(cloud);
}

TEST_F(SessionTest, APauseBeforeTheLifeCanHearTheLeavingIsRefused) {
    Launch();
    input->holdArming = true;
    AwaitMenu();
    // StartGame cannot be used here: it waits for the new life, which does not come while the
    // arming is held.
    menu->Choose(true);
    ASSERT_TRUE(RunUntil([&] { return Noted("input armed") == 1; }));
    const Ref<IPauseController> pause = Resolve<IPauseController>();
    // The call answers true even though the pause is refused, so the refusal has to be read from
    // IsPaused and the time scale.
    EXPECT_TRUE(Await(pause->PauseGame(true, {})));
    EXPECT_FALSE(pause->IsPaused());
    EXPECT_EQ(Time::Scale(), 1) << "so the wait after arming runs on";
    // Releases the held arming, after which the life can begin.
    input->armed.TrySetResult();
    AwaitLife();
    EXPECT_TRUE(input->inputOn);
}

} // namespace
} // namespace Testing
