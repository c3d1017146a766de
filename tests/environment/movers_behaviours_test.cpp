/*
 * Loads small levels written as YAML and checks, over simulated game time, how movers, animations
 * and noise-making behaviours respond to timers, scores and events. One fixture holds a bob that
 * rides between two points while a timer runs; the other holds an engine begun and stopped by
 * named events, and records when and where its noises are heard. A test loads its level first,
 * raises an event or starts the timer, steps the clock and compares the outcome with times worked
 * out by hand.
 */
#include "ai/abilities/hearing.h"
#include "environment/api/environment_behaviour.h"
#include "environment/api/movement.h"
#include "environment/api/noise.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_components.h"
#include "platform/scene/content_node.h"
#include "puzzles/api/score.h"
#include "puzzles/timer/game_timer.h"
#include "support/level_world.h"

namespace Testing {
namespace {

class MoversTest : public LevelTest {
protected:
    Ref<GameTimer> timer;
    Ref<MovementController> bob;

    // The bob has no position of its own, so it starts at 0, with its top at 4 and its rest at -1.
    // Since the three heights differ, a leg back to the start can be told from a return to rest.
    void LoadMover() {
        LoadLevel(R"(
- {name: Timer, components: [GameTimer]}
- {name: Top, position: [0, 4, 0]}
- {name: Rest, position: [0, -1, 0]}
- name: Bob
  components:
    - DoMovementWhileTimer: {gameTimer: /Timer, animDuration: 1, speed: 2, goToTransform: /Top, initialTransform: /Rest}
- {name: Score, components: [GameScore]}
- name: Levels
  components:
    - ByDifficultyFloatProvider: {valuesByDifficulty: [{DifficultyMode: Hard, Value: 9}, {DifficultyMode: Easy, Value: 0.5}]}
    - MovementSpeedManagerByScore: {movementController: /Bob, gameScore: /Score, addSpeedEachLevel: /Levels}
)");
        timer = Get<GameTimer>("/Timer");
        bob = Get<MovementController>("/Bob");
    }
    float Height() { return At("/Bob")->Position().y; }
};

TEST_F(MoversTest, TheBobRidesItsLegsWhileTheTimerRunsAndRestsAfter) {
    LoadMover();
    int changes = 0;
    bob->OnChangeSpeed.Subscribe(&listener, [&] { ++changes; });
    const Task<> run = timer->InitTimer(0, {});
    Run(1);
    EXPECT_NEAR(Height(), 2, 0.1f) << "a leg of animDuration × speed, 2 s";
    Run(1);
    EXPECT_NEAR(Height(), 4, 0.1f);
    Run(1);
    EXPECT_NEAR(Height(), 2, 0.1f) << "and back";
    // Raised by hand on the way down: a ride restarted here would not arrive at 0 a second later.
    timer->OnTimerBegin(30);
    Run(1);
    EXPECT_NEAR(Height(), 0, 0.1f) << "a second begin during the run changes nothing";

    // The leg was 2 s long and a speed of 3 divides that by 3, so the 4 units up take 2/3 s.
    bob->AddSpeed(1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(bob->Speed(), 3);
    Run(2.0f / 3);
    EXPECT_NEAR(Height(), 4, 0.15f) << "a whole leg now takes 2/3 s";

    bob->PauseMovementForSeconds(2);
    const float held = Height();
    // The two runs add up to 2.2 s, which leaves about 0.2 s of movement after the pause, or
    // roughly 1.2 units down.
    Run(1.9f);
    EXPECT_NEAR(Height(), held, 1e-4f) << "held for 2 s of game time";
    Run(0.3f);
    EXPECT_LT(Height(), held - 0.2f) << "then on its way again";

    timer->StopTimer();
    Run(0.3f);
    EXPECT_TRUE(run.IsCompleted());
    EXPECT_NEAR(Height(), -1, 1e-3f) << "back at rest in 0.2 s";
    EXPECT_EQ(bob->Speed(), 2) << "the speed of the run's start";
    EXPECT_EQ(changes, 1) << "the reset raises no change";

    // A second of this pause would be left when the next run starts, and would hold the bob at -1.
    // Instead it covers a quarter of a 2 s leg from -1 to 4, so it stands at -1 + 5 / 4 = 0.25.
    bob->PauseMovementForSeconds(2);
    Run(1);
    const Task<> again = timer->InitTimer(0, {});
    Run(0.5f);
    EXPECT_NEAR(Height(), 0.25f, 0.15f) << "a new run starts from rest; a pause between runs holds nothing";
    bob->PauseMovementForSeconds(2);
    timer->StopTimer();
    // Longer than the 2 s pause, so a resume at the pause's end would show.
    Run(2.5f);
    EXPECT_NEAR(Height(), -1, 1e-3f) << "a pause of an ended run does not set it going";
}

TEST_F(MoversTest, TheScoreSetsTheSpeedByLevel) {
    LoadMover();
    // The base speed of 2 gains score times the value for the difficulty: 2 + 3 × 0.5 = 3.5. The
    // Hard entry, though listed first, would give 29.
    Get<IGameScore>("/Score")->AddScore(3);
    const Ref<MovementSpeedManager> levels = Get<MovementSpeedManager>("/Levels");
    levels->SetToCurrentLevel();
    EXPECT_FLOAT_EQ(bob->Speed(), 2 + 1.5f) << "three levels of 0.5 on Easy";
    levels->Restart();
    EXPECT_FLOAT_EQ(bob->Speed(), 2);
}

TEST_F(MoversTest, ARotationTurnsByItsAnglesOverTheTimersTimeAndGoesBack) {
    LoadLevel(R"(
- {name: Timer, components: [GameTimer]}
- name: Flywheel
  components: [DoRotateAlongTimer: {gameTimer: /Timer, goToRotation: [0, 180, 0], initialRotation: [0, 0, 0]}]
)");
    // Compares a direction, since different Euler angles can describe one rotation. At 18 degrees
    // a second, 2.5 s gives 45 degrees, which is (0.71, 0, 0.71).
    const auto facing = [&] { return At("/Flywheel")->Rotation() * Vector3(0, 0, 1); };
    const Ref<GameTimer> timer = Get<GameTimer>("/Timer");
    const Task<> run = timer->InitTimer(10, {});
    Run(2.5f);
    EXPECT_THAT(facing(), IsNear(Vector3(std::sqrt(0.5f), 0, std::sqrt(0.5f)), 0.02f));
    Run(2.5f);
    EXPECT_THAT(facing(), IsNear(Vector3(1, 0, 0), 0.02f)) << "90 degrees in 5 s";
    Run(4.9f);
    EXPECT_THAT(facing(), IsNear(Vector3(0, 0, -1), 0.05f)) << "nearly 180 by the time's end";
    EXPECT_FALSE(run.IsCompleted());
    Await(run);
    Run(0.25f);
    EXPECT_THAT(facing(), IsNear(Vector3(0, 0, 1), 1e-3f)) << "back to the initial angles";
}

TEST_F(MoversTest, RandomAnimationsWaitBeforeEachCrossFadeAndAReEnablingStartsAgain) {
    // The controller must be provided before the level loads, because the Lamp's Animator names
    // it.
    Content::Provide("anim/test_lamp_controller.yaml", R"(
type: AnimatorController
parameters: [{name: Sway, type: Float}]
layers: [{name: Base, states: [{name: Still}, {name: Swing}]}]
)");
    LoadLevel(R"(
- name: Lamp
  components:
    - Animator: {controller: anim/test_lamp_controller}
    - SetAnimatorTimeOnStart: {parameterName: Sway, parameterValue: 0.4}
  children:
    - name: Swinger
      components: [PlayRandomAnimations: {minAnimDuration: 2, maxAnimDuration: 2, animator: /Lamp, animNames: [Swing]}]
)");
    const Ref<Animator> animator = Get<Animator>("/Lamp");
    EXPECT_FLOAT_EQ(animator->GetFloat("Sway"), 0.4f);
    const auto swinging = [&] { return animator->IsInState("Swing") || animator->IsInTransition(); };
    // With both duration limits at 2 the random wait is fixed. The Swinger is enabled at 0 and
    // again at 1.5 s, so the check at 2.5 s is past the end of the first wait, and the one at 3.6
    // s just past the end of the second.
    Run(1);
    At("/Lamp/Swinger")->SetActive(false);
    Run(0.5f);
    At("/Lamp/Swinger")->SetActive(true);
    Run(1);
    EXPECT_FALSE(swinging()) << "the first loop was replaced, so nothing at 2 s";
    Run(1.1f);
    EXPECT_TRUE(swinging()) << "2 s after the new enabling";
}

class BehavioursTest : public LevelTest {
protected:
    std::vector<float> noises;
    std::vector<Vector3> places;
    Ref<IEnvironmentBehaviour> knocking;

    // The text in fields goes inside the noise component's own braces, with a comma just when
    // there is some, while more adds whole scene objects at the end. West and East both lie 3 from
    // the Engine at the origin, and Far lies 10 away. The listener is subscribed before any event
    // is achieved, so the first noise of a run is caught.
    void LoadKnocking(const std::string& fields, const std::string& more = {}) {
        LoadLevel(R"(
- name: Warden
  components: [EnemyListenNoiseAbility]
- {name: Far, position: [10, 0, 0]}
- {name: West, position: [-3, 0, 0]}
- {name: East, position: [3, 0, 0]}
- {name: Steam, active: false}
- {name: Dust, active: false}
- {name: Chug, components: [{AudioSource: {enabled: false}}]}
- name: Engine
  components:
    - ForceEnemyListenNoiseEverySecondsInClosestTransform:
        {enemyListenNoiseAbility: /Warden, transformsToNoise: [/Far, /West, /East])" +
                  (fields.empty() ? "" : ", " + fields) + R"(}
    - BeginEnvironmentBehaviourOnAchieveCheckableEvent: {checkableEventToCheckName: Run}
    - StopEnvironmentBehaviourOnAchieveCheckableEvent: {checkableEventToCheckName: Stall}
    - SetFloatOnAchieveCheckableEvent: {eventToCheckName: Tune, valueToSet: 5}
    - +SetFloatOnAchieveCheckableEvent: {eventToCheckName: Race, valueToSet: 0}
    - EnableComponentOnEnviromentBehaviourBegin: {component: /Chug#AudioSource}
    - ActiveOrUnactiveSceneObjectsOnEnvironmentBehaviourEffect: {objectsToSet: [/Steam]}
- name: Roof
  components: [ActiveOrUnactiveSceneObjectsOnNoise: {objectsToSet: [/Dust], noiseIntensityToCheck: Strong}]
)" + more);
        const Ref<EnemyListenNoiseAbility> ears = Get<EnemyListenNoiseAbility>("/Warden");
        ears->BeginAbility();
        ears->OnHearNoise.Subscribe(&listener, [this](Vector3 position, Location) {
            noises.push_back(Time::Now() - start);
            places.push_back(position);
        });
        knocking = Get<IEnvironmentBehaviour>("/Engine");
    }
    void Begin() {
        // Set before the event, because the first noise comes at once and its time is measured
        // from this value.
        start = Time::Now();
        Event("Run")->Achieve();
    }
    float start = 0;
};

TEST_F(BehavioursTest, TheKnocksComeFasterDownToOneASecondAtTheNearestPoint) {
    LoadKnocking("reduceTimeEachNoise: true");
    int begins = 0;
    knocking->OnEnvironmentBehaviourBegin.Subscribe(&listener, [&] { ++begins; });
    Begin();
    Event("Run")->Achieve();
    EXPECT_EQ(begins, 1) << "a second begin while running does nothing";
    EXPECT_TRUE(Get<AudioSource>("/Chug")->IsEnabled());
    EXPECT_TRUE(At("/Steam")->ActiveSelf());
    Run(41);
    // Each wait is half the one before but no less than 1 s: 20, 10, 5, 2.5, 1.25, then 1 instead
    // of 0.625. The next noise would come at 41.75 s, after the run.
    const std::vector<float> expected{0, 20, 30, 35, 37.5f, 38.75f, 39.75f, 40.75f};
    ASSERT_EQ(noises.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(noises[i], expected[i], 2.0f / 60) << "noise " << i;
    EXPECT_THAT(places.front(), IsNear(Vector3(-3, 0, 0), 1e-4f)) << "of two as near, the first listed";
}

TEST_F(BehavioursTest, AStopEndsTheLoopAtItsWaitAndABeginWithinItReplacesTheLoop) {
    LoadKnocking("reduceTimeEachNoise: true");
    int stops = 0;
    knocking->OnEnvironmentBehaviourStop.Subscribe(&listener, [&] { ++stops; });
    Begin();
    Run(5);
    Event("Stall")->Achieve();
    EXPECT_EQ(stops, 1) << "at once";
    Run(1);
    Event("Run")->Achieve();
    Run(33);
    // The loop stopped at 5 s would have knocked at 20. The begin at 6 s knocks at once, then
    // waits 20 s and 10 s; its next noise, due at 41 s, lies beyond the 39 s run so far.
    const std::vector<float> expected{0, 6, 26, 36};
    ASSERT_EQ(noises.size(), expected.size()) << "one loop after the second begin";
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(noises[i], expected[i], 2.0f / 60) << "noise " << i;

    Event("Stall")->Achieve();
    Run(25);
    EXPECT_EQ(noises.size(), expected.size()) << "no noise after a stop";
    Event("Stall")->Achieve();
    EXPECT_EQ(stops, 3) << "a stop while stopped still tells";
}

TEST_F(BehavioursTest, ASetWaitTakesEffectAfterTheCurrentOne) {
    LoadKnocking("");
    Begin();
    Run(1);
    // The wait becomes 5 s while a wait of 20 s is under way. That one still runs its course, and
    // the noise after 30 s would be due at 35, past the 32 s run.
    Event("Tune")->Achieve();
    Run(31);
    const std::vector<float> expected{0, 20, 25, 30};
    ASSERT_EQ(noises.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(noises[i], expected[i], 2.0f / 60) << "noise " << i;
}

TEST_F(BehavioursTest, NoHangWithAWaitOfZeroACancelledTokenOrADestroyedBehaviour) {
    LoadKnocking("timeBetweenNoises: 0");
    Begin();
    RunFrames(10);
    EXPECT_EQ(noises.size(), 11u) << "one at once, then one a frame";

    Event("Stall")->Achieve();
    RunFrames(2);
    noises.clear();
    Event("Race")->Achieve();
    // Achieved last, so the new run waits 5 s. One noise comes before the cancel, and a surviving
    // loop would add two more in the 12 s that follow.
    Event("Tune")->Achieve();
    Event("Run")->Achieve();
    Run(1);
    Resolve<ICancellationTokenProvider>()->CancelToken();
    RunFrames(2);
    const std::size_t atCancel = noises.size();
    EXPECT_EQ(atCancel, 1u);
    Run(12);
    EXPECT_EQ(noises.size(), atCancel) << "the cancelled token ends the loop";

    Event("Stall")->Achieve();
    Event("Race")->Achieve();
    Event("Run")->Achieve();
    // The wait is 0 again, so a surviving loop would go on adding noises frame by frame.
    knocking.As<Component>()->DestroyComponent();
    RunFrames(3);
    const std::size_t atDestroy = noises.size();
    RunFrames(10);
    EXPECT_EQ(noises.size(), atDestroy) << "a destroyed behaviour forces no more noises";
}

TEST_F(BehavioursTest, TheTemplateStartsEachRunAtItsFullWait) {
    LoadKnocking("", R"(
- name: Knocks
  template: environment/forced_noises
  with: {points: [/East], seconds: 12, begin: Clutch, stop: Stalled}
  components: [ForceEnemyListenNoiseEverySecondsInClosestTransform: {enemyListenNoiseAbility: /Warden}]
)");
    // Begin() would achieve Run and set off the Engine too, so the start is noted by hand here.
    start = Time::Now();
    Event("Clutch")->Achieve();
    Run(19);
    Event("Stalled")->Achieve();
    Run(3);
    const float again = Time::Now() - start;
    Event("Clutch")->Achieve();
    Run(13);
    // The first run waits 12 s and then 6, and is stopped at 19 s, before the noise due at 21. The
    // second waits 12 s again instead of carrying on with the shortened wait.
    const std::vector<float> expected{0, 12, 18, again, again + 12};
    ASSERT_EQ(noises.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(noises[i], expected[i], 2.0f / 60) << "noise " << i;
    EXPECT_THAT(places.back(), IsNear(Vector3(3, 0, 0), 1e-4f));
}

TEST_F(BehavioursTest, OnlyANoiseOfTheChosenIntensityShakesTheDust) {
    LoadKnocking("");
    const Ref<INoiseManager> noise = Resolve<INoiseManager>();
    noise->OnNoise(Vector3(0), Location::Initial, NoiseIntensity::Medium);
    EXPECT_FALSE(At("/Dust")->ActiveSelf());
    noise->OnNoise(Vector3(0), Location::Initial, NoiseIntensity::Strong);
    EXPECT_TRUE(At("/Dust")->ActiveSelf());
    EXPECT_FALSE(At("/Steam")->ActiveSelf()) << "no effect before the behaviour begins";
}

} // namespace
} // namespace Testing
