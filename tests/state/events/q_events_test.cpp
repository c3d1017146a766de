/*
 * Loads small scenes written as YAML and checks how named events, conditions, effects and
 * interactables act on one another. LoadScene puts an installer object ahead of the test's own
 * objects and then resolves the event provider, through which the tests achieve, fail and watch
 * flags by name. Scene components and test bodies meet through those names and through object
 * paths such as /Lever/First. An interaction is a task: a test awaits it for the outcome, or keeps
 * the task and advances frames by hand to look at the state halfway through a run.
 */
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "state/events/q_interactable.h"
#include "state/support/state_test.h"

namespace Testing {
namespace {

/// Counts the achievements of its QEvent.
class CountQAchievements final : public OnAchieveQEvent {
public:
    COMPONENT(CountQAchievements, OnAchieveQEvent);
    int count = 0;
    void OnAchieve() override { ++count; }
};

/// An effect that counts its runs and, when told to, fails a frame later.
class ProbeEffect final : public Component, public virtual IQInteractionEffect {
public:
    COMPONENT(ProbeEffect, Component, FIELD(fail), FIELD(frames));
    bool fail = false;
    int frames = 0;
    // Not listed as a FIELD, unlike the two above, because it is a result that the tests read and
    // not a setting for the scene.
    int runs = 0;
    Task<> Run(CancellationToken) override {
        // Counted before the first wait, so a run that later fails still counts.
        ++runs;
        // With the default of 0 frames the loop is skipped and the effect ends without waiting.
        for (int frame = 0; frame < frames; ++frame)
            co_await Wait::NextFrame();
        // Thrown inside a coroutine, so the exception is held by the task and comes out where its
        // result is read.
        if (fail)
            throw std::runtime_error("effect fault");
    }
};

// Stands in for the token service. One source serves the whole lifetime: nothing here replaces it,
// so a token fetched after CancelToken comes from a source that is already cancelled.
class TokenProvider final : public Service, public virtual ICancellationTokenProvider {
public:
    CancellationSource source;
    void CancelToken() override { source.Cancel(); }
    CancellationToken GetToken() override { return source.Token(); }
};

class QTestInstaller final : public Installer {
public:
    COMPONENT(QTestInstaller, Installer);
    void InstallBindings(Container& container) override {
        container.Bind<ICancellationTokenProvider>().To<TokenProvider>();
    }
};

struct QEventsTest : EngineTest {
    // Null until LoadScene has run, so each test calls that first.
    Ref<IQEventProvider> events;

    void LoadScene(const std::string& yaml = {}) {
        // The installer object precedes the test's objects, and the provider is resolved after the
        // load because the bindings come with the scene. An empty yaml gives a scene with the
        // installers alone.
        Load(std::string(installers) + "- {name: QInstallers, components: [QTestInstaller]}\n" + yaml);
        events = Resolve<IQEventProvider>();
    }
};

TEST_F(QEventsTest, OnceDoesNothingWhenTheStateWouldNotChange) {
    LoadScene();
    const Ref<IQSimpleEvent> event = events->GetQEvent("A");
    int achieved = 0, failed = 0;
    event->OnAchieve.Subscribe(&listener, [&] { ++achieved; });
    event->OnFail.Subscribe(&listener, [&] { ++failed; });
    event->Fail(true);
    EXPECT_EQ(failed, 0) << "never achieved, so a once-fail does nothing";
    // Without once the state is not compared: the event is still not achieved, yet failed goes
    // from 0 to 1.
    event->Fail(false);
    EXPECT_EQ(failed, 1);
    event->Achieve(true);
    // The first call changed the state and notified. This one finds the event achieved already, so
    // the count stays at 1.
    event->Achieve(true);
    EXPECT_EQ(achieved, 1);
    event->Achieve(false);
    EXPECT_EQ(achieved, 2) << "without once every call notifies";
    EXPECT_TRUE(event->Achieved());
}

TEST_F(QEventsTest, SimpleAndTypedFlagsOfOneNameAreApart) {
    LoadScene();
    const Ref<IQSimpleEvent> simple = events->GetQEvent("A");
    EXPECT_EQ(events->GetQEvent("A"), simple);
    // The value type is part of a flag's identity, so "A" now names three separate flags: simple,
    // int and string.
    const Ref<IQTypedEvent<int>> number = events->GetQEvent<int>("A");
    const Ref<IQTypedEvent<std::string>> text = events->GetQEvent<std::string>("A");
    EXPECT_EQ(events->GetQEvent<int>("A"), number);
    std::vector<std::string> received;
    text->OnAchieve.Subscribe(&listener, [&](const std::string& value) { received.push_back(value); });
    text->Achieve("hello", false);
    EXPECT_EQ(received, std::vector<std::string>{"hello"});
    EXPECT_FALSE(simple->Achieved());
    EXPECT_FALSE(number->Achieved());
    EXPECT_FALSE(Resolve<ICheckableEventsProvider>()->GetCheckableEvent("A")->Achieved());

    // A reset makes the provider hand out new objects. A Ref taken before it, such as text, is no
    // longer the flag that others get by that name, so flags must be fetched again.
    events->ResetAllQEvents();
    EXPECT_NE(events->GetQEvent<std::string>("A"), text);
    EXPECT_FALSE(events->GetQEvent<std::string>("A")->Achieved());
}

TEST_F(QEventsTest, ASubscriberFaultReachesTheCaller) {
    LoadScene();
    const Ref<IQSimpleEvent> event = events->GetQEvent("A");
    event->OnAchieve.Subscribe(&listener, [] { throw std::runtime_error("listener fault"); });
    EXPECT_THROW(event->Achieve(false), std::runtime_error);
    // The state is set before the subscribers are called, so a throwing listener does not undo the
    // achievement.
    EXPECT_TRUE(event->Achieved());
}

TEST_F(QEventsTest, ReactionsAndLogComponentsFollowTheirEvent) {
    // The typed log component is given no message: it logs the value that the event carries, here
    // "said aloud".
    LoadScene(R"(
- name: Reactions
  components:
    - {CountQAchievements: {QEventToCheck: Bell}}
    - {LogMessageOnAchieveQEvent: {QEventToCheck: Bell, message: bell rang}}
    - {LogMessageOnFailQEvent: {QEventToCheck: Bell, message: bell stopped}}
    - {LogMessageOnAchieveQTypedEvent: {QEventToCheck: Words}}
)");
    events->GetQEvent("Bell")->Achieve(false);
    events->GetQEvent("Bell")->Fail(false);
    events->GetQEvent<std::string>("Words")->Achieve("said aloud", false);
    EXPECT_EQ(Get<CountQAchievements>("/Reactions")->count, 1);
    EXPECT_EQ(Logged("bell rang"), 1);
    EXPECT_EQ(Logged("bell stopped"), 1);
    EXPECT_EQ(Logged("said aloud"), 1);
}

TEST_F(QEventsTest, TestersKeysAchieveAndFailTheirFlags) {
    LoadScene("- {name: Keys, components: [SceneAchieveEvents]}\n");
    // The frames after the release matter as much as those after the press: without them the
    // second press of F would not be seen as a new one.
    const auto press = [&](Key key) {
        UserInput::PushKey(key, true);
        RunFrames();
        UserInput::PushKey(key, false);
        RunFrames();
    };
    std::string heard;
    events->GetQEvent<std::string>("TestAchieveStringEvent")
        ->OnAchieve.Subscribe(&listener, [&](const std::string& value) { heard = value; });
    int onceAchievements = 0;
    events->GetQEvent("TestAchieveEventOnce")->OnAchieve.Subscribe(&listener, [&] { ++onceAchievements; });

    press(Key::A);
    EXPECT_TRUE(events->GetQEvent("TestAchieveEvent")->Achieved());
    // A and S work on the same flag, so this press must undo what A did.
    press(Key::S);
    EXPECT_FALSE(events->GetQEvent("TestAchieveEvent")->Achieved());
    press(Key::D);
    EXPECT_EQ(heard, "Test de Achieve de QTypedEvent");
    press(Key::F);
    press(Key::F);
    EXPECT_EQ(onceAchievements, 1) << "the second press would change nothing";
}

TEST_F(QEventsTest, ConditionsStopAtTheFirstFailureAndInvertedOnesFollowTheirEvent) {
    LoadScene(R"(
- name: Lever
  components:
    - {QInteractable: {checkConditions: [/Lever/First#CheckEvent, /Lever/Second#CheckEvent]}}
    - ProbeEffect
  children:
    - {name: First, components: [{CheckEvent: {eventID: Power, invertCondition: true}}]}
    - {name: Second, components: [{CheckEvent: {eventID: Key}}]}
)");
    const Ref<QInteractable> lever = Get<QInteractable>("/Lever");
    int firstFailed = 0, secondFailed = 0;
    Get<CheckEvent>("/Lever/First")->OnConditionFails.Subscribe(&listener, [&] { ++firstFailed; });
    Get<CheckEvent>("/Lever/Second")->OnConditionFails.Subscribe(&listener, [&] { ++secondFailed; });

    // Power is unset, so the inverted First passes; Key is unset, so Second fails and secondFailed
    // becomes 1.
    Await(lever->Interact({}));
    EXPECT_EQ(secondFailed, 1) << "the inverted condition passes while its event is not achieved";
    events->GetQEvent("Power")->Achieve(false);
    Await(lever->Interact({}));
    EXPECT_EQ(firstFailed, 1);
    EXPECT_EQ(secondFailed, 1) << "the second condition is not evaluated after the first failed";
    EXPECT_EQ(Get<ProbeEffect>("/Lever")->runs, 0);

    // Both conditions would now pass, which leaves the disabled state as the sole reason for the
    // effect not to run.
    events->GetQEvent("Power")->Fail(false);
    events->GetQEvent("Key")->Achieve(false);
    lever->Disable();
    Await(lever->Interact({}));
    EXPECT_EQ(Get<ProbeEffect>("/Lever")->runs, 0) << "a switched-off interactable runs nothing";
    lever->Enable();
    Await(lever->Interact({}));
    EXPECT_EQ(Get<ProbeEffect>("/Lever")->runs, 1);
}

TEST_F(QEventsTest, ARunDuringARunIsDroppedAndAFailedRunDoesNotBlockTheNext) {
    LoadScene("- {name: Box, components: [QInteractable, {ProbeEffect: {frames: 3}}]}");
    const Ref<QInteractable> box = Get<QInteractable>("/Box");
    const Ref<ProbeEffect> effect = Get<ProbeEffect>("/Box");
    const Task<> first = box->Interact({});
    // Called with no frame in between, while the first run still waits for its three frames. The
    // call is dropped and not queued, so its task is complete at once and runs stays at 1.
    const Task<> second = box->Interact({});
    EXPECT_TRUE(second.IsCompleted());
    Await(first);
    EXPECT_EQ(effect->runs, 1);

    effect->fail = true;
    // Driven by frames instead of Await, so that the exception is met at Result() below, where it
    // is expected.
    const Task<> failing = box->Interact({});
    (void)RunUntil([&] { return failing.IsCompleted(); });
    EXPECT_THROW(failing.Result(), std::runtime_error) << "the failure reaches the caller";
    effect->fail = false;
    Await(box->Interact({}));
    // The three are the first run, the failing one and this one; the dropped call did not reach
    // the effect.
    EXPECT_EQ(effect->runs, 3) << "the run after a failure is not dropped";
}

TEST_F(QEventsTest, EffectsRunTogetherAndTheDoorMovesWithItsColliderOff) {
    LoadScene(R"(
- name: Door
  components: [BoxCollider]
- {name: Open, position: [1, 0, 2], rotation: [0, 90, 0]}
- name: Switch
  components:
    - QInteractable
    - {AnimateDoor: {doorTransform: /Door, finalTransform: /Open, doorCollider: /Door#BoxCollider, animationSeconds: 0.5}}
    - {DebugLog: {log: switch used}}
    - {AchieveEvent: {eventID: DoorMoved}}
)");
    // Not awaited: the log line and the event must be there before a single frame has passed,
    // although the door needs half a second.
    const Task<> run = Get<QInteractable>("/Switch")->Interact({});
    EXPECT_EQ(Logged("switch used"), 1) << "all effects start together";
    EXPECT_TRUE(events->GetQEvent("DoorMoved")->Achieved());
    RunFrames(5);
    EXPECT_FALSE(run.IsCompleted());
    EXPECT_FALSE(Get<BoxCollider>("/Door")->IsEnabled());
    // The interaction ends with its slowest effect, the door, whose collider is back on by then.
    Await(run);
    EXPECT_TRUE(Get<BoxCollider>("/Door")->IsEnabled());
    EXPECT_THAT(At("/Door")->Position(), IsNear(Vector3(1, 0, 2), 1e-3));
}

TEST_F(QEventsTest, CancellingStopsTheDoorWhereItIsAndAnAlreadyCancelledTokenLetsItRun) {
    LoadScene(R"(
- {name: Door, components: [BoxCollider]}
- {name: Open, position: [10, 0, 0]}
- name: Switch
  components:
    - QInteractable
    - {AnimateDoor: {doorTransform: /Door, finalTransform: /Open, doorCollider: /Door#BoxCollider, animationSeconds: 1}}
)");
    CancellationSource source;
    const Task<> run = Get<QInteractable>("/Switch")->Interact(source.Token());
    // Twenty frames bring the door partway through its one-second move. The wide bounds below
    // accept any point clearly between 0 and 10, so they don't depend on the exact frame length.
    RunFrames(20);
    source.Cancel();
    // A cancelled run ends normally, without an exception, and switches the collider back on.
    Await(run);
    const float stopped = At("/Door")->Position().x;
    EXPECT_GT(stopped, 0.5f);
    EXPECT_LT(stopped, 9.5f);
    EXPECT_TRUE(Get<BoxCollider>("/Door")->IsEnabled());
    RunFrames(10);
    EXPECT_FLOAT_EQ(At("/Door")->Position().x, stopped);

    // With a token cancelled beforehand the task ends at once with the collider on, but the door
    // goes on moving from where it stopped. Hence the 1.5 seconds of running afterwards, longer
    // than the animation.
    CancellationSource cancelled;
    cancelled.Cancel();
    Await(Get<QInteractable>("/Switch")->Interact(cancelled.Token()));
    EXPECT_TRUE(Get<BoxCollider>("/Door")->IsEnabled()) << "on again at once";
    Run(1.5f);
    EXPECT_NEAR(At("/Door")->Position().x, 10, 1e-3) << "the door still reaches its final pose";
}

TEST_F(QEventsTest, OppositeQuaternionsOfOneOrientationDoNotMatch) {
    LoadScene(R"(
- {name: A, rotation: [0, 30, 0]}
- {name: B, rotation: [0, 30, 0]}
- {name: Check, components: [{CheckRotation: {transformToCheck: /A, desiredRotation: /B}}]}
)");
    const Ref<CheckRotation> check = Get<CheckRotation>("/Check");
    EXPECT_TRUE(check->Run());
    // A quaternion and its negative describe the same orientation, but every component has the
    // opposite sign. The check tells them apart, so it does not compare by angle.
    At("/B")->SetRotation(-At("/A")->Rotation());
    EXPECT_FALSE(check->Run());
}

TEST_F(QEventsTest, AFailedConditionStartsAnotherInteractable) {
    LoadScene(R"(
- name: Alarm
  components: [QInteractable, {AchieveEvent: {eventID: AlarmRang}}]
- name: Lock
  components:
    - {CheckEvent: {eventID: Unlocked}}
    - {InteractQInteractableOnConditionFails: {qInteractable: /Alarm}}
)");
    // The condition is run directly, with no interactable of its own. Its failure starts the
    // alarm, whose effect has already achieved the event when Run returns.
    EXPECT_FALSE(Get<CheckEvent>("/Lock")->Run());
    EXPECT_TRUE(events->GetQEvent("AlarmRang")->Achieved());
}

TEST_F(QEventsTest, AConditionFailureStarterWithoutAConditionLogsAnError) {
    // The ~ is a YAML null. The object holds no condition to listen to, and loading it gives
    // exactly one error, so the empty target adds none.
    LoadScene("- {name: Lonely, components: [{InteractQInteractableOnConditionFails: {qInteractable: ~}}]}");
    EXPECT_EQ(TakeErrors().size(), 1u);
}

} // namespace
} // namespace Testing
