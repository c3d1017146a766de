/*
 * Checks two ways of launching play: GameSelector choosing from a list of games, and a BasicGame
 * started by AIGameInitializer. The second test listens to the start events, runs frames until the
 * closing transition is noted, then compares positions in the journal to prove the order of the
 * steps.
 */
#include "app/session_doubles.h"
#include "state/settings/settings_persistence.h"

namespace Testing {
namespace {

class FakeGame final : public TolbarrowsGame {
public:
    COMPONENT(FakeGame, TolbarrowsGame);
    int played = 0;
    // Answers false on purpose: the true expected from the selector must then be its own answer,
    // not one passed on from the game.
    Task<bool> PlayGameSequence(CancellationToken) override {
        ++played;
        co_return false;
    }
};

class FakeSettingsLoader final : public GameSettingsLoader {
public:
    COMPONENT(FakeSettingsLoader, GameSettingsLoader);
    void LoadSettings() override { Note("settings loaded"); }
};

using LauncherTest = EngineTest;

TEST_F(LauncherTest, TheGameSelectorPlaysOnlyTheFirstGameAndAnswersTrue) {
    Load(R"(
- {name: Selector, components: [{GameSelector: {games: [../A, ../B]}}]}
- {name: Empty, components: [GameSelector]}
- {name: A, components: [FakeGame]}
- {name: B, components: [FakeGame]}
)");
    EXPECT_TRUE(Await(Get<TolbarrowsGame>("/Selector")->PlayGameSequence({})));
    EXPECT_EQ(Get<FakeGame>("/A")->played, 1);
    EXPECT_EQ(Get<FakeGame>("/B")->played, 0);
    EXPECT_FALSE(Await(Get<TolbarrowsGame>("/Empty")->PlayGameSequence({})));
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{"Selection Out Of Range Of Games"});
}

TEST_F(LauncherTest, TheTestGameStartsTheLevelOnceAndHandsOverAnEndlessLife) {
    journal.clear();
    Load(R"(
- {name: Services, components: [SessionDoubles]}
- name: Tester
  components:
    - BasicGame: {gameSettingsLoader: ., playerSpawnTransform: ../Spawn}
    - FakeSettingsLoader
    - FakeInputController
- {name: Spawn}
- {name: Initialisers, components: [{AIGameInitializer: {mainGame: ../Tester}}]}
- {name: Enemies, components: [{EnemiesStarter: {enemiesAIsObjects: [../Guard]}}]}
- {name: Guard, components: [FakeBrain]}
)");
    Resolve<IGameRestarter>()->OnStartGame.Subscribe(&listener, [] { Note("game started"); });
    const Ref<IMainGame> game = Get<IMainGame>("/Tester");
    game->OnMainGameStart.Subscribe(&listener, [] { Note("main game started"); });
    // The hidden transition is the last step compared below, so reaching it means the earlier
    // notes can be looked up.
    ASSERT_TRUE(RunUntil([] { return Noted("transition hidden over 1.25") == 1; }));
    // A missing line yields end(), which lies behind all entries, so a step that was not noted
    // fails when it stands on the left of EXPECT_LT.
    const auto position = [](std::string_view line) { return std::find(journal.begin(), journal.end(), line); };
    EXPECT_LT(position("title TESTING STARTS!!"), position("settings loaded"));
    EXPECT_LT(position("game started"), position("main game started"));
    EXPECT_LT(position("main game started"), position("spawned at Spawn"));
    EXPECT_LT(position("started Guard"), position("spawned at Spawn")) << "the initialiser starts the enemies";
    EXPECT_LT(position("input armed"), position("transition hidden over 1.25"));
    EXPECT_THROW((void)game->CurrentGameLoops(), std::logic_error);
    // Runs on for a while so that a second start would show up in the count.
    Run(2);
    EXPECT_EQ(Noted("main game started"), 1) << "one endless life";
}

} // namespace
} // namespace Testing
