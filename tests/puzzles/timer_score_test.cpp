/*
 * Runs the game timer frame by frame and checks its events, then the components that start, cancel
 * or display it, and last a score panel tied to it. The timer fixture records begin, tick and end
 * in one log, so that order as well as number can be checked; the score fixture builds on it
 * because the end of a run resets the score. Starting a run reports its beginning at once, while a
 * cancel is only carried out in the following frames, which is why the tests run a frame or two
 * after stopping.
 */
#include "environment/support/level_world.h"
#include "interaction/api/interactable_component.h"
#include "platform/canvas/text.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "puzzles/api/score.h"
#include "puzzles/timer/game_timer.h"

namespace Testing {
namespace {

class TimerTest : public LevelTest {
protected:
    Ref<GameTimer> timer;
    std::vector<std::string> log;
    std::vector<float> ticks;

    // `more` is appended as further top-level objects, so it must be YAML at the same indentation.
    // The handlers are subscribed before any run starts; otherwise the begin event, raised inside
    // InitTimer, would be missed.
    void LoadTimer(const std::string& more = {}) {
        LoadLevel("- {name: Timer, components: [GameTimer]}\n" + more);
        timer = Get<GameTimer>("/Timer");
        timer->OnTimerBegin.Subscribe(&listener,
                                      [this](float seconds) { log.push_back(Format("begin {0}", seconds)); });
        timer->OnTimerEnd.Subscribe(&listener, [this] { log.push_back("end"); });
        timer->OnTick.Subscribe(&listener, [this](float time) {
            ticks.push_back(time);
            log.push_back("tick");
        });
    }
    // Counts the ends since the log was last cleared, over all runs.
    int Ends() const { return static_cast<int>(std::count(log.begin(), log.end(), "end")); }
};

TEST_F(TimerTest, ARunTicksEachFrameUntilItsTimeIsPassedThenEndsWithoutAFinalTick) {
    LoadTimer();
    const Task<> run = timer->InitTimer(3, {});
    // No frame has run yet, so this shows that the begin event is raised within the call itself.
    EXPECT_EQ(log, std::vector<std::string>{"begin 3"});
    EXPECT_TRUE(timer->TimeRunning());
    Await(run, 5);

    // Three seconds at 60 frames a second are 180 steps. The margin of one allows for float
    // rounding, which decides whether the 180th sum is just under or just over the limit.
    ASSERT_GE(ticks.size(), 179u);
    EXPECT_LE(ticks.size(), 181u);
    EXPECT_NEAR(ticks.front(), 1.0f / 60, 1e-5f);
    for (std::size_t i = 1; i < ticks.size(); ++i)
        ASSERT_NEAR(ticks[i] - ticks[i - 1], 1.0f / 60, 1e-5f) << "one step a frame, at tick " << i;
    EXPECT_LE(ticks.back(), 3.0f);
    EXPECT_GT(timer->CurrentTime(), 3.0f) << "the step that passed the limit is kept, and not ticked";
    EXPECT_EQ(log.back(), "end");
    EXPECT_EQ(Ends(), 1);
    EXPECT_FALSE(timer->TimeRunning());
}

TEST_F(TimerTest, ARunWithoutLimitLastsUntilStoppedOrItsTokenIsCancelled) {
    LoadTimer();
    CancellationSource cancelled;
    cancelled.Cancel();
    // The token is cancelled beforehand, so the task comes back completed and raises neither a
    // begin nor an end.
    EXPECT_TRUE(timer->InitTimer(5, cancelled.Token()).IsCompleted());
    EXPECT_TRUE(log.empty()) << "a cancelled token starts nothing";

    // A limit of 0 means no limit; only a stop or the token ends such a run.
    const Task<> endless = timer->InitTimer(0, {});
    Run(10);
    EXPECT_FALSE(endless.IsCompleted());
    EXPECT_NEAR(timer->CurrentTime(), 10, 0.05f);
    const std::size_t before = ticks.size();
    timer->StopTimer();
    RunFrames(2);
    EXPECT_TRUE(endless.IsCompleted());
    // The loop notices the cancel after one further step, so exactly one tick follows StopTimer
    // although two frames are run.
    EXPECT_EQ(ticks.size(), before + 1) << "one more tick after a cancel";
    EXPECT_EQ(log.back(), "end");

    CancellationSource source;
    const Task<> run = timer->InitTimer(0, source.Token());
    RunFrames(3);
    source.Cancel();
    RunFrames(2);
    EXPECT_TRUE(run.IsCompleted());
    // One end for StopTimer and one for the token; the start with a cancelled token added none.
    EXPECT_EQ(Ends(), 2);
}

TEST_F(TimerTest, APauseHoldsTheTimeWhileTicksGoOnAndASecondStartOnlyResumes) {
    LoadTimer();
    const Task<> run = timer->InitTimer(10, {});
    Run(1);
    timer->PauseTimer();
    // Lets a frame pass after the pause, so that the held time is read once it has settled.
    RunFrames(1);
    const float held = timer->CurrentTime();
    const std::size_t before = ticks.size();
    Run(2);
    EXPECT_EQ(timer->CurrentTime(), held);
    // Two seconds are 120 frames; one is allowed for rounding.
    EXPECT_GE(ticks.size(), before + 119) << "ticks go on while paused";
    timer->ResumeTimer();
    Run(1);
    EXPECT_NEAR(timer->CurrentTime(), held + 1, 0.05f);

    timer->PauseTimer();
    Run(1);
    // A start during a run is taken as a resume: the new limit of 99 is dropped, no begin is
    // raised, and the returned task is already complete, so awaiting it does not wait for the run.
    const Task<> again = timer->InitTimer(99, {});
    EXPECT_TRUE(again.IsCompleted()) << "the running run keeps its limit and its own end";
    EXPECT_FALSE(timer->Paused());
    EXPECT_EQ(std::count(log.begin(), log.end(), "begin 10"), 1);
    EXPECT_TRUE(std::find(log.begin(), log.end(), "begin 99") == log.end());
    Await(run, 15);
    // About 2 seconds had been counted at the second start, and the run still ends at 10, so the
    // paused seconds were not counted.
    EXPECT_NEAR(timer->CurrentTime(), 10, 0.05f);
}

TEST_F(TimerTest, AFinishedRunLeavesNoHandlerThatCouldStopALaterOne) {
    LoadTimer();
    CancellationSource first;
    Await(timer->InitTimer(0.5f, first.Token()));
    // The run subscribes to this event for its own cancel and must unsubscribe on a time-out too,
    // or a later cancel would reach a finished run.
    EXPECT_EQ(timer->OnTimerCanceled.ListenerCount(), 0) << "a timed-out run's cancel handler is gone";

    const Task<> second = timer->InitTimer(0, {});
    // Cancels the token of the finished run while the second is going; the two must not be linked.
    first.Cancel();
    timer->OnTimerCanceled.Subscribe(&listener, [] {});
    RunFrames(5);
    EXPECT_FALSE(second.IsCompleted()) << "the old token reaches no later run";
    EXPECT_TRUE(timer->TimeRunning());
    timer->StopTimer();
    RunFrames(2);
    EXPECT_TRUE(second.IsCompleted());
    // No run is active here, so this cancel must be dropped and not kept for the third run.
    timer->StopTimer();
    const Task<> third = timer->InitTimer(0, {});
    RunFrames(3);
    EXPECT_FALSE(third.IsCompleted()) << "a cancel between runs stops nothing later";
}

TEST_F(TimerTest, AStartRightAfterACancelWaitsForTheCancelledRunToEnd) {
    LoadTimer();
    const Task<> first = timer->InitTimer(0, {});
    Run(1);
    timer->StopTimer();
    // The first run has been cancelled but its loop has not ended yet. The new start has to wait
    // for that, or two loops would advance the same timer.
    const Task<> second = timer->InitTimer(0, {});
    RunFrames(1);
    EXPECT_TRUE(first.IsCompleted());
    // Clears what the first run left, its end included, so that the counts below belong to the
    // second run alone.
    log.clear();
    ticks.clear();
    RunFrames(60);
    // Two loops side by side would give 120 ticks here and also count the time twice.
    EXPECT_EQ(ticks.size(), 60u) << "one loop, one tick a frame";
    EXPECT_EQ(Ends(), 0);
    EXPECT_NEAR(timer->CurrentTime(), 1, 0.05f) << "counted once, from the new run's start";
    timer->StopTimer();
    RunFrames(2);
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_EQ(Ends(), 1);
}

TEST_F(TimerTest, StartersListenFromTheGameStartAndTheDifficultyStarterFallsBackToTheFirstTime) {
    LoadTimer(R"(
- name: Panel
  template: puzzles/challenge_timer
  with: {event: Touched, seconds: [120, 90, 75]}
  components: [+CancelGameTimerOnAchieveCheckableEvent: {checkableEventToStart: Primed}]
- name: Clock
  components:
    - StartGameTimerOnAchieveCheckableEvent: {checkableEventToStart: Wound, timeToCount: 7, gameTimer: /Timer}
)");
    const Ref<GameTimer> panel = Get<GameTimer>("/Panel");
    std::vector<float> begins;
    // The panel's begins are kept apart from `log`, which belongs to the other timer, /Timer.
    panel->OnTimerBegin.Subscribe(&listener, [&](float seconds) { begins.push_back(seconds); });
    Event("Touched")->Achieve();
    Event("Wound")->Achieve();
    EXPECT_TRUE(begins.empty() && log.empty()) << "before the game starts nothing listens";

    const Ref<IGameRestarter> restarter = Resolve<IGameRestarter>();
    restarter->StartGame();
    Resolve<ISettings>().As<LevelTestSettings>()->difficulty = DifficultyMode::Hard;
    Event("Touched")->Achieve();
    // Of the entries 120, 90 and 75, Medium takes the third below, while Hard lies beyond the list
    // and falls back to the first.
    EXPECT_EQ(begins, std::vector<float>{120}) << "Hard has no entry";
    // The panel must be stopped before Touched comes again, because a start during a run would
    // only resume it and raise no begin.
    Event("Primed")->Achieve();
    RunFrames(2);
    EXPECT_FALSE(panel->TimeRunning());
    Resolve<ISettings>().As<LevelTestSettings>()->difficulty = DifficultyMode::Medium;
    Event("Touched")->Achieve();
    EXPECT_EQ(begins.back(), 75);
    Event("Wound")->Achieve();
    EXPECT_EQ(log.front(), "begin 7") << "a starter may name another object's timer";

    restarter->EndGame();
    RunFrames(2);
    EXPECT_FALSE(panel->TimeRunning()) << "the end of the game cancels it";
    // Its 7 seconds have barely begun, so it could not have run out by itself.
    EXPECT_TRUE(timer->TimeRunning()) << "a timer without a canceller runs on";
    Event("Touched")->Achieve();
    EXPECT_EQ(begins.size(), 2u) << "nor does anything listen after the game's end";
}

TEST_F(TimerTest, DigitsShowTheSecondsLeftOneALabel) {
    LoadTimer(R"(
- name: Canvas
  components: [RectTransform]
  children:
    - {name: A, components: [RectTransform, Text]}
    - {name: B, components: [RectTransform, Text]}
- name: Digits
  components: [DoShowTextNumbersAlongTimer: {gameTimer: /Timer, codeLabels: [/Canvas/A, /Canvas/B]}]
)");
    const auto shown = [&] { return Get<Text>("/Canvas/A")->GetText() + "|" + Get<Text>("/Canvas/B")->GetText(); };
    struct Case {
        float limit;
        float time;
        const char* digits;
    };
    // The digits fit an elapsed time cut to whole seconds: 60 - 5 = 55, and 60 - 52 = 8, padded to
    // 08. Without a limit the elapsed time itself is shown, so 3.9 gives 03, and of 125 the two
    // labels hold only the first two characters. Past the limit, 60 - 61 = -1 is padded to -01,
    // which leaves the minus sign and a 0.
    for (const Case& row : {Case{60, 5.7f, "5|5"}, Case{60, 52.5f, "0|8"}, Case{0, 125.2f, "1|2"},
                            Case{60, 61.5f, "-|0"}, Case{0, 3.9f, "0|3"}}) {
        // Raises the timer's events by hand, so each case gets an exact time without a run.
        timer->OnTimerBegin(row.limit);
        timer->OnTick(row.time);
        EXPECT_EQ(shown(), row.digits) << row.limit << " s, at " << row.time;
    }
    timer->OnTimerEnd();
    // Both labels are emptied; the bar comes from `shown`.
    EXPECT_EQ(shown(), "|");
}

// Builds on the timer fixture because the panel's reset listens to /Timer.
class ScoreTest : public TimerTest {
protected:
    Ref<IGameScore> score;

    void LoadScore() {
        LoadTimer(R"(
- {name: Lamp1, active: false}
- {name: Lamp2, active: false}
- {name: Lamp3, active: false}
- {name: Dark, active: true}
- name: Weight
  position: [0, 0, 10]
  components: [BoxCollider, Rigidbody: {isKinematic: true, useGravity: false}]
- name: Clutch
  position: [-5, 0, 0]
  components: [BoxCollider: {enabled: false}]
- name: Lever
  position: [5, 0, 0]
  components: [BoxCollider, Interactable]
- name: Panel
  components:
    - GameScore
    - SceneObjectsScoreShower: {gameScore: /Panel, sceneObjectsToShowScore: [/Lamp1, /Lamp2, /Lamp3], sceneObjectsToHideScore: [/Dark]}
    - ResetGameScoreOnTimerEnds: {gameTimer: /Timer, gameScore: /Panel}
- name: Win
  components:
    - MaxScoreWinCondition: {gameScore: /Panel, maxScore: 3}
    - AchieveCheckableEventOnWinCondition: {eventToAchieveOnCheatName: Primed}
    - CancelGameTimerOnWinCondition: {gameTimer: /Timer}
    - DisableInteractableOnWinCondition: {interactable: /Lever, delaySeconds: 1}
    - AddForceToRigibodyOnWinCondition: {rb: /Weight, force: [0, 600, 0]}
    - EnableColliderOnWinCondition: {colliderToEnable: /Clutch}
- name: Inert
  components: [AchieveCheckableEventOnWinCondition: {eventToAchieveOnCheatName: Never}]
)");
        score = Get<IGameScore>("/Panel");
    }
    bool On(const char* path) { return At(path)->ActiveSelf(); }
};

TEST_F(ScoreTest, LampsFollowTheScoreAndATimeOutResetsIt) {
    LoadScore();
    EXPECT_FALSE(On("/Lamp1")) << "nothing is shown before the first change";
    score->AddScore(2);
    // A score of 2 lights the first two of three lamps, and Dark, shown at zero, goes off.
    EXPECT_TRUE(On("/Lamp1") && On("/Lamp2"));
    EXPECT_FALSE(On("/Lamp3") || On("/Dark"));
    score->AddScore(-1);
    EXPECT_EQ(score->Score(), 1);
    EXPECT_FALSE(On("/Lamp2"));

    // Lets a short run time out; its end event is what resets the score, not the timer's start.
    Await(timer->InitTimer(0.2f, {}));
    EXPECT_EQ(score->Score(), 0) << "the run's end resets the score";
    EXPECT_FALSE(On("/Lamp1"));
    EXPECT_TRUE(On("/Dark"));
    // Inert has the reaction but no win condition beside it, and must load and stay quiet.
    EXPECT_FALSE(Achieved("Never")) << "a win reaction without a condition stays inert";
}

TEST_F(ScoreTest, AWinAtTheMaximumCancelsTheRunAndSetsThePanelFree) {
    LoadScore();
    int wins = 0;
    Get<IGameScoreWinCondition>("/Win")->OnWin.Subscribe(&listener, [&] { ++wins; });
    int primed = 0;
    Event("Primed")->OnAchieve.Subscribe(&listener, [&] { ++primed; });
    // Sixty seconds are far more than the frames run below, so the run can only finish by the
    // win's cancel.
    const Task<> run = timer->InitTimer(60, {});
    score->AddScore(1);
    score->AddScore(1);
    EXPECT_EQ(wins, 0);
    score->AddScore(1);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(primed, 1);
    EXPECT_TRUE(Get<BoxCollider>("/Clutch")->IsEnabled()) << "at once";
    // The lever's reaction has a delay of one second, so right after the win it still works.
    EXPECT_TRUE(Get<Interactable>("/Lever")->Enabled()) << "after its delay";
    RunFrames(2);
    EXPECT_TRUE(run.IsCompleted()) << "the cancel ends the run";
    // The chain is: the third point wins, the win cancels the timer, the cancelled run raises its
    // end, and that end resets the score.
    EXPECT_EQ(score->Score(), 0) << "and so the run's end reactions run on a win too";
    // A kinematic body does not respond to forces, so the reaction has to clear the flag for its
    // push to work.
    EXPECT_FALSE(Get<Rigidbody>("/Weight")->IsKinematic());
    // Passes the lever's one-second delay with a little to spare.
    Run(1.2f);
    EXPECT_FALSE(Get<Interactable>("/Lever")->Enabled());
    EXPECT_GT(At("/Weight")->Position().y, 1.0f) << "the weight jumps";

    score->AddScore(4);
    score->AddScore(1);
    // The score was reset to 0 and no run is active to reset it again, so it goes to 4 and then 5.
    // Both are at least 3, which makes two more wins after the first.
    EXPECT_EQ(wins, 3) << "no latch: every change at or above the maximum wins";
    EXPECT_EQ(primed, 1) << "the event is achieved once by default";
}

} // namespace
} // namespace Testing
