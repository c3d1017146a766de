/*
 * Steps a simulated clock one frame at a time to check waits, cancellation tokens, awaited tweens,
 * the prefab factory and the switch. The fixture loads a scene that offers two ITimeAdapter
 * implementations, one from the container and one on a scene object, and several tests put both
 * through the same checks. The timing checks start a task, run a counted number of frames and then
 * look at its state. Tests that change the time scale set it back to 1.
 */
#include "support/engine_test.h"

#include "app/api/switch.h"
#include "app/services/cancellation.h"
#include "app/services/time_adapter.h"

namespace Testing {
namespace {

// A power of two makes 1/64 s exact in binary floating point, so 64 frames add up to exactly one
// second and a wait can be checked to the frame.
constexpr int framesPerSecond = 64;

/// Binds the plain services that the waits and copies need.
class WaitsInstaller final : public Installer {
public:
    COMPONENT(WaitsInstaller, Installer);

    void InstallBindings(Container& container) override {
        container.Bind<ITimeAdapter>().To<BasicTimeAdapter>();
        container.Bind<ICancellationTokenProvider>().To<MainCancellationTokenProvider>();
        container.Bind<ITolbarrowsFactory>().To<FactoryDI>();
    }
};

/// Notes whether it had its adapter when it woke.
class WaitUser final : public Component {
public:
    COMPONENT(WaitUser, Component, SERVICE(timeAdapter));
    Ref<ITimeAdapter> timeAdapter;
    // Set once in Awake, so an injection that came after waking would leave it false even though
    // the reference is filled by the time a test looks.
    bool hadAdapterOnAwake = false;
    void Awake() override { hadAdapterOnAwake = static_cast<bool>(timeAdapter); }
};

class WaitsTest : public EngineTest {
protected:
    WaitsTest() {
        Time::SetFixedFrameTime(1.0 / framesPerSecond);
        Load(R"(
- {name: Installers, components: [WaitsInstaller]}
- name: Adapter
  components: [TimeAdapter]
)");
        basic = Resolve<ITimeAdapter>();
        component = Get<ITimeAdapter>("/Adapter");
    }

    Ref<ITimeAdapter> basic;
    Ref<ITimeAdapter> component;
};

TEST_F(WaitsTest, WaitsThatNeedNoTimeCompleteWithinTheCallAndOthersTakeAFrameAtLeast) {
    for (const Ref<ITimeAdapter>& adapter : {basic, component}) {
        EXPECT_TRUE(adapter->Delay(0).IsSucceeded());
        EXPECT_TRUE(adapter->Delay(-5).IsSucceeded());
        EXPECT_TRUE(adapter->Delay(TimeSpan(0)).IsSucceeded());
        const Task<> oneMillisecond = adapter->Delay(1);
        EXPECT_FALSE(oneMillisecond.IsCompleted()) << "a positive wait lasts until the next frame";
        RunFrames();
        EXPECT_TRUE(oneMillisecond.IsSucceeded());
    }
}

TEST_F(WaitsTest, WaitsCountScaledGameTime) {
    Time::SetScale(0.5f);
    const Task<> second = basic->Delay(1000);
    const Task<> span = component->Delay(TimeSpan(1.5));
    // At half speed 1000 ms take 128 frames, so the wait is pending after 127 and done after one
    // more. The 1.5 s span needs 192 frames, which the further 64 reach.
    RunFrames(framesPerSecond * 2 - 1);
    EXPECT_FALSE(second.IsCompleted()) << "one game second is two real seconds at half speed";
    RunFrames();
    EXPECT_TRUE(second.IsSucceeded());
    RunFrames(framesPerSecond);
    EXPECT_TRUE(span.IsSucceeded()) << "1.5 game seconds";

    Time::SetScale(0);
    const Task<> paused = basic->Delay(1000);
    RunFrames(framesPerSecond * 3);
    EXPECT_FALSE(paused.IsCompleted()) << "a pause holds a wait without a token for ever";
    Time::SetScale(1);
}

TEST_F(WaitsTest, TheTwoTokenFormsEndDifferentlyWhenCancelled) {
    for (const Ref<ITimeAdapter>& adapter : {basic, component}) {
        // With game time stopped neither wait can run out, so what ends them below must be the
        // cancellation. The TimeSpan form then ends as succeeded, so code that awaits it must look
        // at the token itself to learn of a cancellation.
        Time::SetScale(0);
        CancellationSource source;
        const Task<> milliseconds = adapter->Delay(1000, source.Token());
        const Task<> span = adapter->Delay(TimeSpan(1), source.Token());
        RunFrames(10);
        source.Cancel();
        EXPECT_FALSE(milliseconds.IsCompleted()) << "a cancellation is noticed at the next frame step";
        RunFrames();
        EXPECT_TRUE(milliseconds.IsCancelled());
        EXPECT_TRUE(span.IsSucceeded());

        EXPECT_TRUE(adapter->Delay(500, source.Token()).IsCancelled()) << "a token cancelled already ends it at once";
        EXPECT_TRUE(adapter->Delay(TimeSpan(0.5), source.Token()).IsSucceeded());
        Time::SetScale(1);
    }
}

Task<> YieldThenRecord(Ref<ITimeAdapter> adapter, int* frame, int* frameAfterRender) {
    *frame = Time::FrameCount();
    co_await adapter->Yield();
    *frameAfterRender = Time::FrameCount();
}

TEST_F(WaitsTest, YieldResumesAtTheEndOfTheSameFrameAndAWaitOutlivesItsAdapter) {
    int frame = -1, after = -1;
    const Task<> yielded = YieldThenRecord(component, &frame, &after);
    EXPECT_FALSE(yielded.IsCompleted());
    RunFrames();
    EXPECT_TRUE(yielded.IsSucceeded());
    // The coroutine starts between two frames, when the counter still shows the last finished one:
    // started at 10, it resumes at 11.
    EXPECT_EQ(after, frame + 1) << "resumed in the first frame that rendered after the call";

    const Task<> wait = component->Delay(500);
    At("/Adapter")->Destroy();
    RunFrames(framesPerSecond / 2);
    EXPECT_TRUE(wait.IsSucceeded()) << "the wait ends on time although its adapter is gone";
}

TEST_F(WaitsTest, TheProviderHandsOutOneTokenUntilItIsCancelled) {
    const Ref<ICancellationTokenProvider> provider = Resolve<ICancellationTokenProvider>();
    provider->CancelToken();
    const CancellationToken first = provider->GetToken();
    EXPECT_FALSE(first.IsCancelled()) << "a cancellation before any token does nothing";
    EXPECT_EQ(provider->GetToken(), first);
    provider->CancelToken();
    provider->CancelToken();
    EXPECT_TRUE(first.IsCancelled());
    const CancellationToken second = provider->GetToken();
    EXPECT_NE(second, first);
    EXPECT_FALSE(second.IsCancelled());
}

TEST_F(WaitsTest, DelayCallWaitsRealTimeInEqualStepsUnlessCancelled) {
    Time::SetScale(0);
    int calls = 0;
    CancellationSource source;
    // Integer division turns 999 ms in 2 steps into 499 ms each. The first run covers 64 * 998 /
    // 1000 = 63 frames, about 984 ms, which is too short. A step ends on a frame boundary after 32
    // frames, so two need 64; the next 2 frames bring the count to 65 and leave one to spare.
    const Task<> called = DelayCall([&] { ++calls; }, 999, source.Token(), 2);
    RunFrames(framesPerSecond * 998 / 1000);
    EXPECT_EQ(calls, 0);
    RunFrames(framesPerSecond / 32);
    EXPECT_EQ(calls, 1) << "two steps of 499 ms, also while paused";
    EXPECT_TRUE(called.IsSucceeded());

    const Task<> cancelled = DelayCall([&] { ++calls; }, 10000, source.Token(), 2);
    // Six seconds lie inside the second 5000 ms step. Five more after the cancellation pass the 10
    // s at which the action would have run, so an unchanged count shows that it was dropped.
    RunFrames(framesPerSecond * 6);
    source.Cancel();
    RunFrames(framesPerSecond * 5);
    EXPECT_TRUE(cancelled.IsCancelled());
    EXPECT_EQ(calls, 1);

    EXPECT_TRUE(DelayCall([&] { ++calls; }, 100, {}, 0).IsSucceeded());
    EXPECT_EQ(calls, 2) << "no steps: the action runs within the call";
    EXPECT_TRUE(DelayCall([&] { ++calls; }, 100, source.Token(), 0).IsSucceeded());
    EXPECT_EQ(calls, 2) << "but not with a cancelled token";
    EXPECT_THROW(DelayCall([&] { ++calls; }, -100, {}, 1).Result(), std::invalid_argument)
        << "a negative step is an argument error";
    EXPECT_EQ(calls, 2);
    Time::SetScale(1);
}

TEST_F(WaitsTest, AwaitTaskEndsWithTheOwnersAnswerOrACancellationAnsweringTrue) {
    CancellationSource cancelled;
    cancelled.Cancel();
    const CompletionSource<bool> untouched;
    EXPECT_TRUE(AwaitTask(untouched, cancelled.Token()).IsSucceeded());
    EXPECT_FALSE(untouched.IsCompleted()) << "a token cancelled already leaves the source alone";

    CancellationSource source;
    const CompletionSource<bool> answer;
    const Task<> awaited = AwaitTask(answer, source.Token());
    RunFrames();
    EXPECT_FALSE(awaited.IsCompleted());
    // Cancelling completes the owner's source with true, so others who wait on that source get an
    // answer instead of hanging, but cannot tell it from a real yes.
    source.Cancel();
    RunFrames();
    EXPECT_TRUE(awaited.IsSucceeded());
    EXPECT_TRUE(answer.GetTask().Result());

    const CompletionSource<bool> failing;
    const Task<> failed = AwaitTask(failing, {});
    failing.TrySetError(std::make_exception_ptr(std::runtime_error("no answer")));
    RunFrames();
    EXPECT_THROW(failed.Result(), std::runtime_error) << "the owner's failure reaches the awaiting code";
}

TEST_F(WaitsTest, AwaitAsyncEndsWhenTheTweenEndsOrIsKilledAndNeverAsCancelled) {
    float value = 0;
    // Each call starts a new tween that takes value to 1 in one second. Starting from 0 with
    // linear easing, value equals the elapsed fraction, which is why it is reset before the second
    // fade.
    const auto fade = [&] {
        return Tweens::To<float>(
                   &listener, [&] { return value; }, [&](float v) { value = v; }, 1, 1)
            .SetEase(Ease::Linear);
    };

    bool completed = false;
    const Tween whole = fade().OnComplete(&listener, [&] { completed = true; });
    const Task<> toTheEnd = AwaitAsync(whole);
    RunFrames(framesPerSecond - 1);
    EXPECT_FALSE(toTheEnd.IsCompleted());
    RunFrames();
    EXPECT_TRUE(toTheEnd.IsSucceeded()) << "in the frame the tween completes";
    EXPECT_TRUE(completed) << "and the tween's own callbacks still run";

    value = 0;
    CancellationSource source;
    const Tween stopped = fade();
    const Task<> cut = AwaitAsync(stopped, source.Token());
    // 64 * 3 / 10 gives 19 frames, so value stands near 0.297 when the token is cancelled; one
    // more frame could take it to 0.3125, still within the tolerance.
    RunFrames(framesPerSecond * 3 / 10);
    source.Cancel();
    RunFrames();
    EXPECT_TRUE(cut.IsSucceeded());
    EXPECT_FALSE(stopped.IsActive());
    EXPECT_NEAR(value, 0.3f, 0.05f) << "the fade stops where it stands";
    RunFrames(framesPerSecond);
    EXPECT_LT(value, 0.5f) << "and its end value is never applied";

    EXPECT_TRUE(AwaitAsync(whole).IsSucceeded()) << "a tween that has finished ends the wait at once";
    EXPECT_THROW(AwaitAsync(Tween()).Result(), MissingReference) << "an absent tween is a missing object";
    EXPECT_TRUE(AwaitAsync(Tween(), source.Token()).IsSucceeded()) << "unless the token is cancelled already";
    const Tween running = fade();
    EXPECT_TRUE(AwaitAsync(running, source.Token()).IsSucceeded());
    EXPECT_TRUE(running.IsActive()) << "a cancelled token leaves the tween running";
}

TEST_F(WaitsTest, TheFactoryInjectsACopyBeforeItWakes) {
    Content::Provide("templates/test/wait_user.yaml", "components: [WaitUser]");
    const Ref<SceneObject> parent = SceneObject::Create("Parent");
    const Ref<SceneObject> copy =
        Resolve<ITolbarrowsFactory>()->InstantiatePrefab(Content::Template("test/wait_user"), parent);
    EXPECT_TRUE(copy->Require<WaitUser>()->hadAdapterOnAwake);
    EXPECT_EQ(copy->Parent(), parent);
    EXPECT_TRUE(copy->ActiveSelf());
}

TEST_F(WaitsTest, ASwitchRaisesEveryTurnButNotADirectSet) {
    const Shared<Switch> on = Switch::On();
    EXPECT_TRUE(on->State());
    EXPECT_FALSE(Switch::Off()->State());
    std::vector<bool> raised;
    on->OnSwitch.Subscribe(&listener, [&](bool state) { raised.push_back(state); });
    // The switch is on already, yet TurnOn raises true again. SetState(true) after TurnOff changes
    // the state without raising, so the list ends with false while the state is true.
    on->TurnOn();
    on->TurnOff();
    on->SetState(true);
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));
    EXPECT_TRUE(on->State());
}

} // namespace
} // namespace Testing
