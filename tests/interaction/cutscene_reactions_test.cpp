/*
 * Checks reactions that hold up the game for a while or change who takes part in it: cutscenes,
 * delayed behaviours, the countdown, minigames and the killing of an enemy. Scripted partners make
 * the waiting predictable: the cutscene stage logs its calls in one list, and the timer and the
 * minigame last until the test completes them. Most tests start a reaction without awaiting it,
 * let time pass, and check the state in between as well as at the end. The enemy test runs on its
 * own fixture and level.
 */
#include "ai/abilities/enemy_animator.h"
#include "ai/support/enemy_world.h"
#include "app/null_services.h"
#include "interaction/reactions/cutscene_reactions.h"
#include "platform/render/camera.h"
#include "player/api/hands.h"
#include "player/support/player_world.h"

namespace Testing {

using namespace Tolbarrows::Game::Interaction;

/// A cutscene that has `leftTime` seconds left once played.
class StageCutscene final : public Service, public NullCutscene {
public:
    std::string name;
    float leftTime = 0;
    std::string CutSceneName() const override { return name; }
    float LeftTime() const override { return leftTime; }
};

/// The cutscene manager and the transition in one, so that one log orders their calls. The one cutscene it knows,
/// "Diary", plays for 3 s of real time and ends cancelled with its token.
class CutsceneStage final : public Service, public NullCutsceneManager, public NullSceneTransitionView {
public:
    std::vector<std::string> calls;
    // Built in place by a lambda that is called at once. The time left, 2, is where the closing
    // "show 2" in the first test comes from.
    Shared<StageCutscene> diary = [] {
        auto cutscene = MakeShared<StageCutscene>();
        cutscene->name = "Diary";
        cutscene->leftTime = 2;
        return cutscene;
    }();

    List<Ref<ICutscene>> Cutscenes() const override { return {Ref<ICutscene>(diary)}; }
    Task<> PlayCutscene(std::string name, float fadeOut, bool keep, bool, CancellationToken token) override {
        calls.push_back(Format("play {0} {1} {2}", name, fadeOut, keep));
        // Any other name gets an empty task, which is already over, so the caller carries on as if
        // the cutscene had ended at once.
        return name == "Diary" ? Wait::RealSeconds(3, token) : Task<>{};
    }
    void StopCutscene(std::string name) override { calls.push_back("stop " + name); }
    Task<> ShowTitle(std::string title, std::string subtitle, CancellationToken) override {
        calls.push_back("title '" + title + "' '" + subtitle + "'");
        return {};
    }
    Task<> Show(float seconds, CancellationToken token) override {
        calls.push_back(Format("show {0}", seconds));
        // Show really lasts its seconds while Hide is over at once, so only the shows add to the
        // times the tests have to run.
        return Wait::Seconds(seconds, token);
    }
    Task<> Hide(float seconds, CancellationToken) override {
        calls.push_back(Format("hide {0}", seconds));
        return {};
    }
};

/// The level's countdown as a test sees it: a run lasts until the test ends it.
class TestGameTimer final : public Component, public virtual Tolbarrows::Game::Puzzles::IGameTimer {
public:
    std::vector<float> runs;
    CompletionSource<> end;
    COMPONENT(TestGameTimer, Component);
    Task<> InitTimer(float seconds, CancellationToken) override {
        runs.push_back(seconds);
        // Announced before the wait, so listeners hear of the start while the run is still open.
        OnTimerBegin(seconds);
        co_await end;
    }
    // Only raises the signal. A run in progress goes on until the test completes its end.
    void StopTimer() override { OnTimerCanceled(); }
};

/// A minigame that lasts until the test ends it, won or lost.
class TestMiniGame final : public ::Tolbarrows::Game::MiniGame {
public:
    int plays = 0;
    CompletionSource<bool> end;
    COMPONENT(TestMiniGame, ::Tolbarrows::Game::MiniGame);
    Task<bool> PlayMinigameSequence(CancellationToken) override {
        ++plays;
        co_return co_await end;
    }
};

/// A character behaviour that counts its begins.
class CountedBehaviour final : public CharacterBehaviour {
public:
    int begins = 0;
    COMPONENT(CountedBehaviour, CharacterBehaviour);
    void BeginBehaviour() override { ++begins; }
    void EndBehaviour() override {}
};

class CutsceneStageBindings final : public Installer {
public:
    COMPONENT(CutsceneStageBindings, Installer);
    void InstallBindings(Container& container) override {
        // Both interfaces lead to the same object; the order of calls in the log depends on that.
        container.Bind<ICutsceneManager, ISceneTransitionView>().To<CutsceneStage>();
    }
};

namespace {

class CutsceneReactionsTest : public PlayerTest {
protected:
    void LoadWith(const std::string& level) {
        // Box lies in front of the player and is what gets selected whenever selection works. Lamp
        // starts inactive and Desk active, so that switching either of them shows.
        LoadLevel("- {name: StageBindings, components: [CutsceneStageBindings]}\n" + level +
                  Item("Box", {0, 1.1f, 0.9f}) + "- {name: Lamp, active: false}\n- {name: Desk}\n");
        StartLife();
        stage = Resolve<ICutsceneManager>().As<CutsceneStage>();
    }
    Ref<CutsceneStage> stage;
};

TEST_F(CutsceneReactionsTest, ACutsceneFadesAroundItAndStopsAKeptCutsceneAfterTheClosingFade) {
    LoadWith(R"(
- name: Diary
  components:
    - PlayCutsceneOnInteract:
        cutsceneName: Diary
        keepCutsceneActive: true
        endFadeOutTime: 2
        objectsToDisableOnStartCutscene: [/Desk]
        objectsToActiveOnEndCutscene: [/Lamp]
)");
    const Ref<SceneObject> cameraObject = &player->PlayerCamera()->Camera()->Owner();
    Task<> play = Get<PlayCutsceneOnInteract>("/Diary")->DoOnInteract({});
    // Just past the 0.5 s opening show, so the cutscene has begun and the player's camera is off.
    Run(0.6f);
    EXPECT_FALSE(cameraObject->ActiveSelf());
    EXPECT_FALSE(At("/Desk")->ActiveSelf());
    EXPECT_FALSE(player->ItemsSelector()->ItemSelected()) << "selection stops for the cutscene";
    // The 3 s cutscene is over by now, about 3.5 s after the start, and the closing show of 2 s
    // has begun.
    Run(3);
    EXPECT_EQ(stage->calls.back(), "show 2") << "the closing fade takes the cutscene's time left";
    EXPECT_FALSE(play.IsCompleted());
    Run(2.1f);
    EXPECT_TRUE(play.IsCompleted());
    // The stop comes after "show 2", so the kept cutscene is taken away only once the view is
    // covered, and the last hide uncovers the game.
    EXPECT_EQ(stage->calls, (std::vector<std::string>{"title '' ''", "show 0.5", "play Diary 2 True", "hide 1",
                                                      "show 2", "stop Diary", "hide 1"}));
    EXPECT_EQ(Logged("fadetime is:2"), 1);
    EXPECT_TRUE(cameraObject->ActiveSelf());
    EXPECT_TRUE(At("/Lamp")->ActiveSelf());
    RunFrames(3);
    EXPECT_EQ(player->ItemsSelector()->ItemSelected(), Get<TestSelectable>("/Box"));
}

TEST_F(CutsceneReactionsTest, WithoutTheTransitionOrAFadeTimeTheViewIsUntouchedOrAtOnce) {
    LoadWith(R"(
- name: Quiet
  components: [PlayCutsceneOnInteract: {cutsceneName: Diary, doTransition: false}]
- name: Sudden
  components: [PlayCutsceneOnInteract: {cutsceneName: Diary, awaitStartFadeIn: false}]
)");
    Await(Get<PlayCutsceneOnInteract>("/Quiet")->DoOnInteract({}));
    // Without the transition there is no title, show or hide, just the play call with a fade time
    // of 0.
    EXPECT_EQ(stage->calls, (std::vector<std::string>{"play Diary 0 False"}));
    EXPECT_EQ(Logged("fadetime"), 0);

    stage->calls.clear();
    Task<> sudden = Get<PlayCutsceneOnInteract>("/Sudden")->DoOnInteract({});
    // The title, the opening show, the play and the first hide are all logged before a frame has
    // run. The closing show is therefore the fifth call, at index 4.
    EXPECT_EQ(stage->calls.size(), 4u) << "the cutscene starts without waiting for the opening fade";
    // Enough for the 3 s cutscene alone; had the opening fade been awaited, 3.5 s would be needed.
    Run(3.1f);
    EXPECT_TRUE(sudden.IsCompleted()) << "with no fade time the closing show takes none";
    EXPECT_EQ(stage->calls[4], "show 0");
}

TEST_F(CutsceneReactionsTest, ACancelledOrUnknownCutsceneStillGivesThePlayerTheGameBack) {
    LoadWith(R"(
- name: Diary
  components: [PlayCutsceneOnInteract: {cutsceneName: Diary, objectsToActiveOnEndCutscene: [/Lamp]}]
- name: Nowhere
  components: [PlayCutsceneOnInteract: {cutsceneName: Nowhere}]
)");
    const Ref<SceneObject> cameraObject = &player->PlayerCamera()->Camera()->Owner();
    CancellationSource cancel;
    Task<> play = Get<PlayCutsceneOnInteract>("/Diary")->DoOnInteract(cancel.Token());
    // Half a second of opening show and half a second of cutscene, so the cancel below lands in
    // the middle of playing.
    Run(1);
    EXPECT_FALSE(cameraObject->ActiveSelf());
    cancel.Cancel();
    RunFrames(2);
    // Two frames are enough after the cancel, although most of the cutscene was still to come.
    EXPECT_TRUE(play.IsCompleted());
    EXPECT_TRUE(cameraObject->ActiveSelf());
    EXPECT_TRUE(At("/Lamp")->ActiveSelf());
    EXPECT_EQ(stage->calls.back(), "hide 1");
    RunFrames(3);
    EXPECT_EQ(player->ItemsSelector()->ItemSelected(), Get<TestSelectable>("/Box")) << "the player selects again";
    EXPECT_TRUE(player->CanMove());
    EXPECT_TRUE(player->CanLook());

    stage->calls.clear();
    Await(Get<PlayCutsceneOnInteract>("/Nowhere")->DoOnInteract({}));
    // The stage lists no cutscene called Nowhere, so there is no time left to fade over: the two
    // hides follow each other with no show between them.
    EXPECT_EQ(stage->calls,
              (std::vector<std::string>{"title '' ''", "show 0.5", "play Nowhere 0 False", "hide 1", "hide 1"}))
        << "an unknown cutscene skips the closing fade";
    EXPECT_TRUE(cameraObject->ActiveSelf());
}

TEST_F(CutsceneReactionsTest, ADelayedBehaviourBeginsOnceWhenToldSoAndATimerRunsForTheDifficulty) {
    LoadWith(R"(
- name: Mate
  components: [CountedBehaviour]
- name: Bell
  components:
    - BeginCharacterBehaviourWithDelayOnInteract: {characterBehaviour: /Mate, secondsDelay: 1, doJustOnce: true}
    - +BeginCharacterBehaviourWithDelayOnInteract: {characterBehaviour: /Mate, secondsDelay: 1}
- name: Clock
  components:
    - TestGameTimer
    - ByDifficultyFloatProvider: {valuesByDifficulty: [{DifficultyMode: Medium, Value: 30}, {DifficultyMode: Hard, Value: 20}]}
    - InitGameTimerOnInteract: {gameTimer: ., timerSeconds: .}
    - CancelGameTimerOnInteract: {gameTimer: .}
)");
    // Bell carries the same component twice, the second added with a plus sign, so both are
    // fetched as a list in level order; begins[0] is the once-only one.
    const auto begins = At("/Bell")->FindAll<BeginCharacterBehaviourWithDelayOnInteract>();
    for (int use = 0; use < 3; ++use)
        Detach(begins[0]->DoOnInteract({}));
    Detach(begins[1]->DoOnInteract({}));
    Detach(begins[1]->DoOnInteract({}));
    // Three uses of the first give one begin and two uses of the second give two, all due at 1 s.
    // At 0.9 s the count is therefore 0 and at 1.1 s it is 3.
    Run(0.9f);
    EXPECT_EQ(Get<CountedBehaviour>("/Mate")->begins, 0);
    Run(0.2f);
    EXPECT_EQ(Get<CountedBehaviour>("/Mate")->begins, 3) << "once for the once-only, twice for the other";

    // Set before the timer starts, so the provider on the clock gives the Hard value of 20 and not
    // 30.
    settings->SetDifficultyMode(Tolbarrows::Data::DifficultyMode::Hard);
    const auto timer = Get<TestGameTimer>("/Clock");
    Task<> run = Get<InitGameTimerOnInteract>("/Clock")->DoOnInteract({});
    EXPECT_EQ(timer->runs, (std::vector<float>{20}));
    Run(1);
    EXPECT_FALSE(run.IsCompleted()) << "the use lasts as long as the timer";
    int cancelled = 0;
    timer->OnTimerCanceled.Subscribe(&listener, [&] { ++cancelled; });
    Await(Get<CancelGameTimerOnInteract>("/Clock")->DoOnInteract({}));
    EXPECT_EQ(cancelled, 1);
    // Cancelling raised the signal but left the run waiting, so the test has to complete it before
    // awaiting it.
    timer->end.TrySetResult();
    Await(std::move(run));
}

using namespace Tolbarrows::Game::IA::Enemy::Abilities;

/// The designers' Warden with a reaction that kills it, and the starter that starts it each life.
const std::string killYard = R"(
- {name: Bindings, components: [{EnemyWorldBindings: {player: /Player, settings: /Settings}}]}
- name: Settings
  components: [{Settings: {intLabelProperties: [{label: Difficulty}]}}]
- name: Floor
  position: [0, -0.5, 0]
  components: [{BoxCollider: {size: [30, 1, 30]}}]
- {name: Warden, template: enemies/warden}
- {name: Starter, components: [EnemiesStarter: {enemiesAIsObjects: [/Warden]}]}
- name: Crusher
  components:
    - KillEnemyOnInteract:
        enemyAnimatorAbility: /Warden
        enemyDisabler: /Warden
        killableEnemy: /Warden
        enemyDeathManager: /Warden
        enemiesStarter: /Starter
        killedAnimation: Shock
)";

// The use waits for the minigame to end, whichever way it ends, and the item put away for it is back in the hand.
TEST_F(CutsceneReactionsTest, AMinigameUseLastsUntilTheGameEndsAndTheHandIsGivenBack) {
    LoadWith(R"(
- name: Board
  components: [TestMiniGame, Interactable, {PlayMiniGameOnInteract: {miniGame: .}}]
)");
    const Ref<TestMiniGame> board = Get<TestMiniGame>("/Board");
    const auto box = Get<::Tolbarrows::Game::Interaction::IGrabbable>("/Box");
    // The hand must be full before the first game, or there would be nothing to put away and give
    // back.
    Await(player->ItemsGrabber()->GrabItem(box, {}));
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        ASSERT_EQ(player->ItemsGrabber()->CurrentItem(), box);
        // A completed source stays completed, so each round needs a new one; with the old one the
        // second game would be over as soon as it began.
        board->end = {};
        const Task<bool> use = Get<Interactable>("/Board")->Interact({});
        Run(2);
        EXPECT_FALSE(use.IsCompleted());
        EXPECT_FALSE(player->ItemsGrabber()->CarryingItem()) << "the hand is free for the game";
        board->end.TrySetResult(won);
        RunFrames(3);
        ASSERT_TRUE(use.IsCompleted());
        // The use succeeds whether the game was won or lost.
        EXPECT_TRUE(Await(use));
        EXPECT_EQ(player->ItemsGrabber()->CurrentItem(), box);
    }
    EXPECT_EQ(board->plays, 2);
}

class KillEnemyTest : public EngineTest {};

TEST_F(KillEnemyTest, AKilledEnemyLeavesTheStarterAndOnlyALivingOneIsAnimatedDead) {
    for (const bool alive : {true, false}) {
        SCOPED_TRACE(alive);
        // The level is loaded anew for each round, because the first one takes the enemy out of
        // the starter's list.
        Load(killYard + PlayerYaml({0, 0, -10}));
        const auto killable = Get<KillableEnemy>("/Warden");
        const auto animator = Get<EnemyAnimatorBasic>("/Warden")->Animator();
        killable->Init({});
        killable->SetIsAlive(alive);
        // Set to true in both rounds, so a false afterwards can only come from the reaction. The
        // living enemy ends with false; for the one already dead the flag stays true, which is
        // what !alive expects.
        animator->SetBool("isAlive", true);
        int disabled = 0;
        Get<EnemyDisabler>("/Warden")->OnDisableAI.Subscribe(&listener, [&] { ++disabled; });
        Await(Get<KillEnemyOnInteract>("/Crusher")->DoOnInteract({}));
        EXPECT_TRUE(Get<EnemiesStarter>("/Starter")->Enemies().Count() == 0);
        EXPECT_FALSE(killable->IsAlive());
        EXPECT_EQ(animator->GetBool("isAlive"), !alive);
        // The disabling signal comes once for the living enemy and not at all for the dead one,
        // though both leave the starter.
        EXPECT_EQ(disabled, alive ? 1 : 0);
        Restart();
    }
}

} // namespace
} // namespace Testing
