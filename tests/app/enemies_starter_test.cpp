/*
 * Runs EnemiesStarter against a small scene of fake enemies and checks start order, death
 * reporting and what a cutscene does to the enemy carrying DisableOnCutscenes. The fixture loads
 * the scene and counts OnPlayerIsDead events in `deaths`. Fakes write what happens to them into
 * the shared journal, which the tests read back.
 */
#include "app/session/enemies_starter.h"
#include "app/session_doubles.h"

namespace Testing {
namespace {

using Game::EnemiesStarter;

struct EnemiesStarterTest : EngineTest {
    EnemiesStarterTest() {
        // The journal outlives a single test, so it is emptied before Load; notes made while the
        // scene loads are kept.
        journal.clear();
        Load(R"(
- {name: Services, components: [SessionDoubles]}
- {name: Starter, components: [{EnemiesStarter: {enemiesAIsObjects: [../Plain, ../Sleeper, ../Marked]}}]}
- {name: Plain, components: [FakeBrain, FakeKiller, FakeKillable]}
- {name: Sleeper, active: false, components: [FakeBrain]}
- {name: Marked, components: [FakeBrain, FakeKiller, FakeKillable, DisableOnCutscenes]}
)");
        starter = Get<EnemiesStarter>("/Starter");
        starter->OnPlayerIsDead.Subscribe(&listener, [this] { ++deaths; });
    }

    void Kill(std::string_view killerPath) {
        const Ref<FakeKiller> killer = Get<FakeKiller>(killerPath);
        // A kill is reported in two steps, the beginning first and the death after it.
        killer->OnKillPlayerBegin();
        killer->OnPlayerIsDead();
    }

    Ref<EnemiesStarter> starter;
    int deaths = 0;
};

TEST_F(EnemiesStarterTest, EnemiesStartInOrderPassingOverInactiveOnes) {
    Await(starter->StartEnemies({}));
    EXPECT_EQ(journal, (std::vector<std::string>{"started Plain", "started Marked"}));
}

TEST_F(EnemiesStarterTest, OneKillIsOneDeathHoweverOftenTheEnemiesWereStartedAndStopped) {
    Await(starter->StartEnemies({}));
    Resolve<IPlayer>()->ForceDeath();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(Noted("stopped Plain"), 1);

    Await(starter->StartEnemies({}));
    Resolve<IPlayer>()->ForceDeath();
    // The total goes from 1 to 2 with the first death after the restart; this second one adds
    // nothing.
    Resolve<IPlayer>()->ForceDeath();
    EXPECT_EQ(deaths, 2) << "the accident subscription ends with the stop";

    Await(starter->StartEnemies({}));
    Kill("/Plain");
    EXPECT_EQ(deaths, 3);
    Kill("/Marked");
    EXPECT_EQ(deaths, 3) << "after a kill the killers no longer report";
}

TEST_F(EnemiesStarterTest, ACutsceneBeforeTheFirstStartOnlyHidesAndShowsTheMarkedEnemy) {
    starter->HideEnemiesOnCutscene();
    EXPECT_FALSE(At("/Marked")->ActiveSelf());
    EXPECT_TRUE(At("/Plain")->ActiveSelf());
    starter->ShowEnemiesAfterCutscene(false);
    // Showing the enemies is not awaited, so two frames are run to let it finish.
    RunFrames(2);
    EXPECT_TRUE(At("/Marked")->ActiveSelf());
    EXPECT_EQ(Noted("restored Marked at Marked"), 0);
    EXPECT_EQ(Noted("started Marked"), 0);
}

TEST_F(EnemiesStarterTest, AMarkedEnemyListedBehindOthersComesBackWhereItStood) {
    Await(starter->StartEnemies({}));
    Get<FakeBrain>("/Marked")->behaviour->state = Game::IA::Enemy::Behaviour::State::LookForPlayer;
    starter->HideEnemiesOnCutscene();
    EXPECT_EQ(Noted("stopped Marked"), 1);
    EXPECT_EQ(Noted("stopped Plain"), 0) << "enemies without the marker run on";
    starter->ShowEnemiesAfterCutscene(false);
    RunFrames(2);
    EXPECT_EQ(Noted("restored Marked at Marked"), 1);
    EXPECT_EQ(Get<FakeBrain>("/Marked")->behaviour->state, Game::IA::Enemy::Behaviour::State::LookForPlayer);

    starter->HideEnemiesOnCutscene();
    starter->ShowEnemiesAfterCutscene(true);
    RunFrames(2);
    // One start comes from StartEnemies and one from the restart; the restore in between adds
    // none.
    EXPECT_EQ(Noted("started Marked"), 2) << "a restart starts it afresh";
}

} // namespace
} // namespace Testing
