/*
 * Checks the tween system by running whole frames of a fixed length and comparing values at known
 * moments. The fixture loads a small scene and offers Value, a linear tween of one shared float,
 * and Record, which notes the events of a tween by name so that their order can be compared. Most
 * tests make tweens, call RunSeconds to a point with an easy fraction, and check the value, the
 * events and whether the handle is still active. A Tween is a handle: copies of it stand for the
 * same tween, and it may be used after that tween has ended.
 */
#include "support/engine_test.h"

namespace Testing {
namespace {

// Frames of 1/64 s add up to whole seconds without rounding.
constexpr int framesPerSecond = 64;
// For values read in mid-flight. End values are mostly compared exactly, since a tween has to land
// on its end and not just near it.
constexpr float tolerance = 1e-3f;

/// A scene with an object to move, one below a moved parent and one that is switched off.
class TweenTest : public EngineTest {
protected:
    TweenTest() {
        Time::SetFixedFrameTime(1.0 / framesPerSecond);
        Load(R"(
- name: Box
- name: Parent
  position: [10, 0, 0]
  children:
    - name: Child
- name: Idle
  active: false
)");
        box = At("/Box");
    }

    /// A linear tween of `value` from where it is then to `end`.
    Tween Value(float end, float duration = 1) {
        // The first argument is the target, by which tweens are found and with which they die. It
        // is null here, so these tweens depend on no object.
        return Tweens::To<float>(
                   nullptr, [this] { return value; }, [this](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }

    // Rounds to whole frames: 0.25 s is 16 frames, while 0.2 s is 12.8 and becomes 13. Tests that
    // use such lengths rely on the sum, not on the single step.
    void RunSeconds(float seconds) { RunFrames(static_cast<int>(std::lround(seconds * framesPerSecond))); }

    /// Records what happens to a tween, in order.
    Tween Record(Tween tween, const std::string& name) {
        return tween.OnStart(&listener, [this, name] { events.push_back(name + " start"); })
            .OnStepComplete(&listener, [this, name] { events.push_back(name + " step"); })
            .OnComplete(&listener, [this, name] { events.push_back(name + " complete"); })
            .OnKill(&listener, [this, name] { events.push_back(name + " kill"); });
    }

    Ref<SceneObject> box;
    float value = 0;
    // The names and events in the order in which the callbacks ran, such as "first start".
    std::vector<std::string> events;
};

// Takes the handle by value, so the coroutine keeps its own copy while it waits. The flag is
// written through a pointer and has to outlive the wait.
Task<> AwaitFinished(Tween tween, bool* resumed) {
    co_await tween.Finished();
    *resumed = true;
}

// The eased fraction after a quarter and after half of the duration. The tweens run from 0 to 1,
// so this is also their value. InQuad, for example, gives 0.25 * 0.25 = 0.0625. Unset has the
// numbers of OutQuad.
struct EaseCase {
    Ease ease;
    float atQuarter;
    float atHalf;
};

TEST_F(TweenTest, EachEaseStartsAtZeroPassesItsShapeAndEndsAtOne) {
    const std::vector<EaseCase> cases = {
        {Ease::Linear, 0.25f, 0.5f},
        {Ease::Unset, 0.4375f, 0.75f},
        {Ease::InSine, 0.0761205f, 0.2928932f},
        {Ease::OutSine, 0.3826834f, 0.7071068f},
        {Ease::InOutSine, 0.1464466f, 0.5f},
        {Ease::InQuad, 0.0625f, 0.25f},
        {Ease::OutQuad, 0.4375f, 0.75f},
        {Ease::InOutQuad, 0.125f, 0.5f},
        {Ease::InCubic, 0.015625f, 0.125f},
        {Ease::OutCubic, 0.578125f, 0.875f},
        {Ease::InOutCubic, 0.0625f, 0.5f},
        {Ease::InQuart, 0.0039063f, 0.0625f},
        {Ease::OutQuart, 0.6835938f, 0.9375f},
        {Ease::InOutQuart, 0.03125f, 0.5f},
        {Ease::InQuint, 0.0009766f, 0.03125f},
        {Ease::OutQuint, 0.7626953f, 0.96875f},
        {Ease::InOutQuint, 0.015625f, 0.5f},
        {Ease::InExpo, 0.0055243f, 0.03125f},
        {Ease::OutExpo, 0.8232233f, 0.96875f},
        {Ease::InOutExpo, 0.015625f, 0.5f},
        {Ease::InCirc, 0.0317542f, 0.1339746f},
        {Ease::OutCirc, 0.6614378f, 0.8660254f},
        {Ease::InOutCirc, 0.0669873f, 0.5f},
        {Ease::InElastic, -0.0055243f, -0.015625f},
        {Ease::OutElastic, 0.9116117f, 1.015625f},
        {Ease::InOutElastic, 0.0119694f, 0.5f},
        {Ease::InBack, -0.0641366f, -0.0876975f},
        {Ease::OutBack, 0.8174097f, 1.0876975f},
        {Ease::InOutBack, -0.0996818f, 0.5f},
        {Ease::InBounce, 0.0273438f, 0.234375f},
        {Ease::OutBounce, 0.4726563f, 0.765625f},
        {Ease::InOutBounce, 0.1171875f, 0.5f},
    };
    // Sized before the tweens are made, since their callbacks write to it by index on later
    // frames.
    std::vector<float> values(cases.size(), 0);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Both ends are exact even for shapes that leave the range on the way, such as OutBack,
        // which stands at about 1.088 half way.
        EXPECT_EQ(Evaluate(cases[i].ease, 0), 0) << ToString(cases[i].ease);
        EXPECT_EQ(Evaluate(cases[i].ease, 1), 1) << ToString(cases[i].ease);
        Tweens::To<float>(
            nullptr, [&values, i] { return values[i]; }, [&values, i](float v) { values[i] = v; }, 1, 1)
            .SetEase(cases[i].ease);
    }

    RunSeconds(0.25f);
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_NEAR(values[i], cases[i].atQuarter, tolerance) << ToString(cases[i].ease);
    RunSeconds(0.25f);
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_NEAR(values[i], cases[i].atHalf, tolerance) << ToString(cases[i].ease);
    RunSeconds(0.5f);
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(values[i], 1) << ToString(cases[i].ease);
}

TEST_F(TweenTest, ACurveEaseIsReadOverItsOwnLength) {
    // The curve has a length of 4 in its own time, the tween 1 s. Half way through the tween it is
    // read at 2, where it gives 0.5, so the value is 10 * 0.5 = 5.
    Value(10).SetEase(Curve{{{0, 0}, {2, 0.5f}, {4, 1}}});
    RunSeconds(0.5f);
    EXPECT_NEAR(value, 5, 0.01f);
    RunSeconds(0.5f);
    EXPECT_EQ(value, 10);
}

TEST_F(TweenTest, StartsFromTheValueOfTheFrameItIsMadeInAndMovesInThatFrame) {
    const Tween tween = Value(10);
    // Set after the tween was made but before its first step, and it still counts as the start.
    // The first frame then moves 1/64 of the way from 4 to 10, to 4.09375.
    value = 4;
    RunFrames(1);
    EXPECT_NEAR(value, 4 + 6.0f / framesPerSecond, 1e-4f);
    RunSeconds(1);
    EXPECT_EQ(value, 10);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(Tweens::LiveCount(), 0);
}

TEST_F(TweenTest, ADelayWaitsBeforeTheStartValueIsRead) {
    Record(Value(10).SetDelay(0.5f), "tween");
    RunSeconds(0.25f);
    value = 2;
    // 16 and 13 frames make 29, about 0.45 s, so the delay of 0.5 s is not over and the tween has
    // not started.
    RunSeconds(0.2f);
    EXPECT_EQ(value, 2);
    EXPECT_TRUE(events.empty());
    // 35 more frames make 64 in total, exactly 1 s. That is 0.5 s after the delay, half way from 2
    // to 10, which is 6. With a start value read at creation it would be 5.
    RunSeconds(0.55f);
    EXPECT_NEAR(value, 6, 0.01f);
    EXPECT_THAT(events, testing::ElementsAre("tween start"));
}

TEST_F(TweenTest, RelativeAddsTheEndToTheStart) {
    value = 3;
    // The end is an offset here: 3 + 2 = 5, and (1, 1, 1) + (0, 2, 0) = (1, 3, 1) for the box.
    Value(2).SetRelative();
    box->SetPosition({1, 1, 1});
    Tweens::Move(box, {0, 2, 0}, 1).SetRelative();
    RunSeconds(1);
    EXPECT_EQ(value, 5);
    EXPECT_THAT(box->Position(), IsNear(Vector3(1, 3, 1), 1e-5f));
}

// The value at 1.25 s, at 1.5 s and at the end of two loops from 0 to 1 that take 1 s each.
struct LoopCase {
    LoopType type;
    float atOneAndAQuarter;
    float atOneAndAHalf;
    float atEnd;
};

// At 1.25 s the second loop is a quarter done. Restart begins again and stands at 0.25, Yoyo runs
// back from 1 to 0.75, and Incremental goes on from 1 to 1.25.
TEST_F(TweenTest, LoopsRestartGoBackOrMoveOn) {
    const std::vector<LoopCase> cases = {
        {LoopType::Restart, 0.25f, 0.5f, 1},
        {LoopType::Yoyo, 0.75f, 0.5f, 0},
        {LoopType::Incremental, 1.25f, 1.5f, 2},
    };
    for (const LoopCase& loop : cases) {
        // The loop types end at different values, and a tween reads its start from here, so each
        // case begins at 0 again.
        value = 0;
        events.clear();
        const Tween tween = Record(Value(1).SetLoops(2, loop.type), "tween");
        RunSeconds(1.25f);
        EXPECT_NEAR(value, loop.atOneAndAQuarter, tolerance) << ToString(loop.type);
        RunSeconds(0.25f);
        EXPECT_NEAR(value, loop.atOneAndAHalf, tolerance) << ToString(loop.type);
        RunSeconds(0.5f);
        EXPECT_EQ(value, loop.atEnd) << ToString(loop.type);
        EXPECT_FALSE(tween.IsActive());
        // A step is reported for each loop, but start, complete and kill come once for the whole
        // tween.
        EXPECT_THAT(events,
                    testing::ElementsAre("tween start", "tween step", "tween step", "tween complete", "tween kill"));
    }
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilledAndCompleteAtTheEndOfTheirLoop) {
    const Tween tween = Record(Value(1).SetLoops(Tween::endless), "tween");
    RunSeconds(10.25f);
    EXPECT_NEAR(value, 0.25f, tolerance);
    EXPECT_TRUE(tween.IsPlaying());
    // Ten loops have ended after 10.25 s, and the eleventh is a quarter done.
    EXPECT_EQ(std::ranges::count(events, "tween step"), 10);

    // An endless tween has no last loop to jump to, so completing it takes the end of the current
    // one.
    tween.Kill(true);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(events.back(), "tween kill");
    EXPECT_EQ(events[events.size() - 2], "tween complete");
}

TEST_F(TweenTest, ASequenceAppendsJoinsInsertsAndCallsInOrder) {
    float joined = 0;
    float inserted = 0;
    const Tween sequence = Record(Tweens::Sequence(), "sequence");
    // The plan in seconds: "first" and "joined" from 0 to 1, "second" from 1 to 2, a callback at
    // 2, a pause of 0.5, and the last callback at 2.5. "inserted" lies across this from 0.25 to
    // 0.75 and does not move what is appended.
    sequence.Append(Record(Value(1), "first"))
        .Join(Record(Tweens::To<float>(
                         nullptr, [&] { return joined; }, [&](float v) { joined = v; }, 1, 1)
                         .SetEase(Ease::Linear),
                     "joined"))
        .Append(Record(Value(3), "second"))
        .AppendCallback(&listener, [this] { events.push_back("callback"); })
        .AppendInterval(0.5f)
        .AppendCallback(&listener, [this] { events.push_back("last callback"); })
        .Insert(0.25f, Record(Tweens::To<float>(
                                  nullptr, [&] { return inserted; }, [&](float v) { inserted = v; }, 1, 0.5f)
                                  .SetEase(Ease::Linear),
                              "inserted"));
    // Tweens in a sequence are run by it and are no longer counted on their own.
    EXPECT_EQ(Tweens::LiveCount(), 1);

    RunSeconds(0.5f);
    EXPECT_NEAR(value, 0.5f, tolerance);
    EXPECT_NEAR(joined, 0.5f, tolerance);
    // 0.25 s into a tween of 0.5 s, so it is half way like the other two.
    EXPECT_NEAR(inserted, 0.5f, tolerance);
    RunSeconds(1);
    // The second tween began where the first ended.
    EXPECT_NEAR(value, 2, tolerance);
    // 70 frames bring the total to 166, about 2.59 s, which is past the end at 2.5 s.
    RunSeconds(1.1f);

    EXPECT_FALSE(sequence.IsActive());
    EXPECT_EQ(value, 3);
    // Starts and completions follow time, but the tweens inside live until the sequence ends. They
    // are then killed in the order in which they were added, which puts "inserted" last, and the
    // sequence follows.
    EXPECT_THAT(events,
                testing::ElementsAre("sequence start", "first start", "joined start", "inserted start", "inserted step",
                                     "inserted complete", "first step", "first complete", "joined step",
                                     "joined complete", "second start", "second step", "second complete", "callback",
                                     "last callback", "sequence step", "sequence complete", "first kill", "joined kill",
                                     "second kill", "inserted kill", "sequence kill"));
}

TEST_F(TweenTest, ASequenceRestartsFromItsFirstTweenOrPlaysBackwards) {
    // One loop takes 2 s, one for the tween and one for the nested sequence, and both loops take 4
    // s.
    const Tween restart = Tweens::Sequence().Append(Value(1)).Append(Tweens::Sequence().Append(Value(3))).SetLoops(2);
    RunSeconds(2.5f);
    // Back at the start for the second loop, then half way through the first tween.
    EXPECT_NEAR(value, 0.5f, tolerance);
    RunSeconds(1.5f);
    EXPECT_EQ(value, 3);
    EXPECT_FALSE(restart.IsActive());
    // A finished sequence takes no more tweens, so this one runs by itself.
    const Tween late = Value(5, 0);
    // Appending to the finished sequence must neither revive it nor swallow the tween.
    restart.Append(late);
    RunFrames(1);
    EXPECT_EQ(value, 5);
    EXPECT_FALSE(late.IsActive());

    value = 0;
    int calls = 0;
    Tweens::Sequence()
        .AppendCallback(&listener, [&] { ++calls; })
        .Append(Value(1))
        .Append(Value(3))
        .SetLoops(2, LoopType::Yoyo);
    // Half a second into the way back, which is where the way out stood at 1.5 s: half way from 1
    // to 3, so 2. One second later it matches 0.5 s of the way out.
    RunSeconds(2.5f);
    EXPECT_NEAR(value, 2, tolerance);
    RunSeconds(1);
    EXPECT_NEAR(value, 0.5f, tolerance);
    RunSeconds(0.5f);
    EXPECT_EQ(value, 0);
    // The callback lies at time 0, so it runs once on the way out and once more when the way back
    // reaches it.
    EXPECT_EQ(calls, 2);
}

TEST_F(TweenTest, NoDurationOrAnEmptySequenceFinishesWithinTheFrameDuringAPause) {
    // At scale 0 no time passes, so what finishes here does so without needing any.
    Time::SetScale(0);
    const Tween zero = Record(Value(5, 0), "zero");
    // A negative duration counts as none, and the three loops end within the one frame as well.
    const Tween negative = Value(7, -1).SetLoops(3);
    const Tween empty = Record(Tweens::Sequence(), "empty");
    const Tween callbacks = Tweens::Sequence().AppendCallback(&listener, [this] { events.push_back("callback"); });
    const Task<> finished = empty.Finished();
    RunFrames(1);

    // Both tweens write the same float, and the one made later has the last word.
    EXPECT_EQ(value, 7);
    for (const Tween& tween : {zero, negative, empty, callbacks})
        EXPECT_FALSE(tween.IsActive());
    EXPECT_TRUE(finished.IsCompleted());
    EXPECT_THAT(events, testing::ElementsAre("zero start", "zero step", "zero complete", "zero kill", "empty start",
                                             "empty step", "empty complete", "empty kill", "callback"));
    Time::SetScale(1);
}

TEST_F(TweenTest, UnscaledRunsThroughAPauseAndEachHasItsOwnScaleAndPause) {
    float unscaled = 0;
    float fast = 0;
    const Tween scaled = Value(1);
    Tweens::To<float>(
        nullptr, [&] { return unscaled; }, [&](float v) { unscaled = v; }, 1, 1)
        .SetEase(Ease::Linear)
        .SetUnscaled();
    Time::SetScale(0);
    RunSeconds(0.5f);
    // The scaled tween has not moved at all, while the unscaled one got its 0.5 s.
    EXPECT_EQ(value, 0);
    EXPECT_NEAR(unscaled, 0.5f, tolerance);
    Time::SetScale(1);

    Tweens::To<float>(
        nullptr, [&] { return fast; }, [&](float v) { fast = v; }, 1, 1)
        .SetEase(Ease::Linear)
        .SetTimeScale(2);
    // The pause holds this tween alone. After Play it goes on from 0, and the time spent paused is
    // not made up.
    scaled.Pause();
    EXPECT_FALSE(scaled.IsPlaying());
    RunSeconds(0.25f);
    EXPECT_EQ(value, 0);
    EXPECT_NEAR(fast, 0.5f, tolerance);
    scaled.Play();
    RunSeconds(0.25f);
    EXPECT_NEAR(value, 0.25f, tolerance);
}

TEST_F(TweenTest, KillStopsInPlaceOrCompletesByHandle) {
    const Tween stopped = Record(Value(1), "stopped");
    RunSeconds(0.5f);
    // Without completion the value stays at 0.5, and neither step nor complete is reported.
    stopped.Kill();
    RunSeconds(0.5f);
    EXPECT_NEAR(value, 0.5f, tolerance);
    EXPECT_FALSE(stopped.IsActive());
    EXPECT_THAT(events, testing::ElementsAre("stopped start", "stopped kill"));

    events.clear();
    value = 2;
    const Tween completed = Record(Value(4), "completed");
    // No frame has run yet, so the start, the jump to the end and the closing events take place
    // within this call.
    completed.Kill(true);
    EXPECT_EQ(value, 4);
    EXPECT_THAT(events,
                testing::ElementsAre("completed start", "completed step", "completed complete", "completed kill"));

    // A handle that stands for no tween accepts calls and does nothing, and awaiting it ends at
    // once.
    const Tween none;
    none.Kill(true);
    none.Pause();
    EXPECT_FALSE(none.IsActive());
    EXPECT_TRUE(none.Finished().IsCompleted());
}

TEST_F(TweenTest, KillByTargetFindsOnlyThatTargetsTweens) {
    const Ref<SceneObject> child = At("/Parent/Child");
    Tweens::Move(box, {0, 4, 0}, 1);
    Tweens::Scale(box, Vector3(2), 1);
    const Tween other = Tweens::LocalMove(child, {0, 1, 0}, 1);
    // SetTarget ties the sequence to the child, though the tween inside it has no target, so that
    // a kill by target finds it.
    const Tween sequence = Tweens::Sequence().Append(Value(1)).SetTarget(child);
    RunSeconds(0.5f);
    EXPECT_TRUE(Tweens::IsTweening(box));

    // The result is the number of tweens killed, here the move and the scale. With true they jump
    // to their ends first.
    EXPECT_EQ(Tweens::Kill(box, true), 2);
    EXPECT_THAT(box->Position(), IsNear(Vector3(0, 4, 0), 1e-5f));
    EXPECT_THAT(box->LocalScale(), IsNear(Vector3(2), 1e-5f));
    EXPECT_FALSE(Tweens::IsTweening(box));
    EXPECT_TRUE(other.IsActive());

    // The local move and the sequence. Without completion the value stays half way, at 0.5.
    EXPECT_EQ(Tweens::Kill(child), 2);
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_NEAR(value, 0.5f, tolerance);
    EXPECT_EQ(Tweens::Kill(box), 0);
}

TEST_F(TweenTest, RunsOnAnInactiveTargetAndDiesWithADestroyedOneWithoutSettingIt) {
    const Ref<SceneObject> idle = At("/Idle");
    Tweens::Move(idle, {0, 0, 3}, 1);
    int reads = 0;
    int writes = 0;
    // The callbacks use the box, which is destroyed below, so calling them after that would reach
    // a dead object. Naming the box as the target is what ties the tween to its life.
    const Tween tween = Tweens::To<Vector3>(
        box,
        [&] {
            ++reads;
            return box->Position();
        },
        [&](Vector3 position) {
            ++writes;
            box->SetPosition(position);
        },
        {5, 0, 0}, 1);
    // The returned handle can be dropped, because the callbacks are added to the tween that
    // `tween` also stands for.
    Record(tween, "tween");
    float inner = 0;
    const Tween sequence =
        Tweens::Sequence()
            .Append(Tweens::Scale(box, Vector3(3), 1))
            .Join(Tweens::To<float>(nullptr, [&] { return inner; }, [&](float v) { inner = v; }, 1, 1));
    RunSeconds(0.5f);
    box->Destroy();
    // Gives the destruction a frame to take effect before the writes are counted.
    RunFrames(1);
    const int writesBefore = writes;
    RunSeconds(1);

    EXPECT_THAT(idle->LocalPosition(), IsNear(Vector3(0, 0, 3), 1e-5f));
    // The start value is read once, when the tween starts, and not on later frames.
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(writes, writesBefore);
    EXPECT_FALSE(tween.IsActive());
    // A tween that loses its target is killed but not completed, so code that waits for completion
    // does not run.
    EXPECT_THAT(events, testing::ElementsAre("tween start", "tween kill"));
    // The sequence goes on with the tweens whose targets are alive.
    EXPECT_EQ(inner, 1);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(TweenTest, ACallbackWhoseOwnerIsDestroyedIsNotCalled) {
    const Ref<SceneObject> owner = SceneObject::Create("Owner");
    int ownerCalls = 0;
    int listenerCalls = 0;
    // The tween has no target and outlives the owner. Just the two callbacks that belong to the
    // owner fall silent, and the other listener still hears of the end.
    Value(1, 0.5f)
        .OnUpdate(owner, [&] { ++ownerCalls; })
        .OnComplete(owner, [&] { ++ownerCalls; })
        .OnComplete(&listener, [&] { ++listenerCalls; });
    RunSeconds(0.25f);
    owner->Destroy();
    RunFrames(1);
    const int callsBefore = ownerCalls;
    RunSeconds(0.5f);
    EXPECT_EQ(ownerCalls, callsBefore);
    EXPECT_EQ(listenerCalls, 1);
}

TEST_F(TweenTest, FinishedEndsForRunningCompletedAndKilledTweens) {
    const Tween running = Value(1);
    bool resumed = false;
    const Task<> waiting = AwaitFinished(running, &resumed);
    RunSeconds(0.5f);
    EXPECT_FALSE(resumed);
    RunSeconds(0.5f);
    EXPECT_TRUE(resumed);
    EXPECT_TRUE(waiting.IsSucceeded());
    // Asking after the end gives a task that is already complete, so a late caller does not wait
    // for an event that has passed.
    EXPECT_TRUE(running.Finished().IsCompleted());

    const Tween killed = Value(2);
    const Task<> beforeKill = killed.Finished();
    RunFrames(1);
    killed.Kill();
    // A kill ends the wait within the call, with no frame between, and counts as success, not as a
    // failure or a cancellation.
    EXPECT_TRUE(beforeKill.IsSucceeded());
    EXPECT_TRUE(killed.Finished().IsSucceeded());

    const Tween inSequence = Value(3);
    const Tween sequence = Tweens::Sequence().Append(inSequence).AppendInterval(1);
    const Task<> nested = inSequence.Finished();
    // 70 frames are about 1.09 s: the inner tween ended at 1 s, and the sequence still has most of
    // its interval to go. The wait therefore ends with the completion and not with the kill, which
    // comes with the end of the sequence.
    RunSeconds(1.1f);
    EXPECT_TRUE(nested.IsCompleted());
    EXPECT_TRUE(sequence.IsActive());
}

// The yaw half way and at the end of a turn that starts from a yaw of 30 degrees.
struct RotationCase {
    RotateMode mode;
    Vector3 degrees;
    float yawAtHalf;
    float yawAtEnd;
};

// From 30 to 270 the short way is 120 degrees backwards, so half way is 30 - 60 = -30, or 330.
// Full goes 240 forwards and passes 150. Full to 360 passes 195 and ends at 0. The add modes take
// the angles as an offset: 30 + 45 = 75 and 30 - 45 = -15, or 345.
TEST_F(TweenTest, RotationTurnsTheShortWayTheFullWayOrAddsToTheRotation) {
    const std::vector<RotationCase> cases = {
        {RotateMode::Shortest, {0, 270, 0}, 330, 270},     {RotateMode::Full, {0, 270, 0}, 150, 270},
        {RotateMode::Full, {0, 360, 0}, 195, 0},           {RotateMode::LocalAxisAdd, {0, 90, 0}, 75, 120},
        {RotateMode::WorldAxisAdd, {0, -90, 0}, 345, 300},
    };
    for (const RotationCase& rotation : cases) {
        box->SetEulerAngles({0, 30, 0});
        Tweens::Rotate(box, rotation.degrees, 1, rotation.mode).SetEase(Ease::Linear);
        RunSeconds(0.5f);
        // DeltaAngle compares around the circle, so that 359.99 counts as close to 0.
        EXPECT_NEAR(Maths::DeltaAngle(box->EulerAngles().y, rotation.yawAtHalf), 0, 0.1f) << ToString(rotation.mode);
        RunSeconds(0.5f);
        EXPECT_NEAR(Maths::DeltaAngle(box->EulerAngles().y, rotation.yawAtEnd), 0, 0.01f) << ToString(rotation.mode);
    }
}

TEST_F(TweenTest, LocalRotationAndLookAtTurnTheirObject) {
    const Ref<SceneObject> parent = At("/Parent");
    const Ref<SceneObject> child = At("/Parent/Child");
    parent->SetEulerAngles({0, 90, 0});
    Tweens::LocalRotate(child, Maths::AngleAxis(90, Vectors::up), 1);
    RunSeconds(1);
    EXPECT_NEAR(child->LocalEulerAngles().y, 90, 0.01f);
    // The tween turned the child within its parent, and the 90 degrees of the parent come on top:
    // 90 + 90 = 180.
    EXPECT_NEAR(child->EulerAngles().y, 180, 0.01f);

    box->SetPosition({0, 0, 0});
    box->SetEulerAngles({20, 0, 0});
    // With true the box turns just about the up axis. The point lies higher than the box, yet the
    // pitch of 20 stays and the yaw goes to 90.
    Tweens::LookAt(box, {5, 5, 0}, 1, true);
    RunSeconds(1);
    EXPECT_NEAR(box->EulerAngles().x, 20, 0.01f);
    EXPECT_NEAR(box->EulerAngles().y, 90, 0.01f);

    // Without the limit the whole rotation is set, so the box ends up looking straight along the
    // line to the point.
    Tweens::LookAt(box, {0, 0, -4}, 1);
    RunSeconds(1);
    EXPECT_THAT(box->Forward(), IsNear(Vectors::back, 1e-4f));
}

TEST_F(TweenTest, MovesWorldLocalOrOneAxisAndScales) {
    const Ref<SceneObject> child = At("/Parent/Child");
    // The end is in world space. The parent stands at x = 10, so a world x of 12 is a local x of
    // 2.
    Tweens::Move(child, {12, 0, 0}, 1);
    RunSeconds(1);
    EXPECT_THAT(child->LocalPosition(), IsNear(Vector3(2, 0, 0), 1e-5f));

    Tweens::LocalMove(child, {0, 1, 0}, 1);
    RunSeconds(1);
    EXPECT_THAT(child->Position(), IsNear(Vector3(10, 1, 0), 1e-5f));

    // The axis tween leaves the other axes to the other tween.
    Tweens::MoveAxis(box, 0, 4, 1).SetEase(Ease::Linear);
    Tweens::LocalMoveAxis(box, 2, -2, 1).SetEase(Ease::Linear);
    RunSeconds(0.5f);
    // Two tweens move the same object at once. If one wrote the whole position, it would undo the
    // axis of the other.
    EXPECT_THAT(box->Position(), IsNear(Vector3(2, 0, -1), 1e-3f));
    RunSeconds(0.5f);
    EXPECT_THAT(box->Position(), IsNear(Vector3(4, 0, -2), 1e-5f));
    // Axes are 0 to 2, and a wrong one is refused when the tween is made, not when it runs.
    EXPECT_THROW(Tweens::MoveAxis(box, 3, 1, 1), std::out_of_range);
}

TEST_F(TweenTest, MovesIntsVectorsAndColours) {
    int count = 0;
    Vector2 anchored{0, 0};
    Color tint = Colors::black;
    Tweens::To<int>(nullptr, [&] { return count; }, [&](int v) { count = v; }, 10, 1).SetEase(Ease::Linear);
    Tweens::To<Vector2>(
        nullptr, [&] { return anchored; }, [&](Vector2 v) { anchored = v; }, {4, -4}, 1)
        .SetEase(Ease::Linear);
    Tweens::To<Color>(
        nullptr, [&] { return tint; }, [&](Color v) { tint = v; }, Colors::white.WithAlpha(0), 1)
        .SetEase(Ease::Linear);
    RunSeconds(0.25f);
    // 2.5 rounds to the even neighbour.
    EXPECT_EQ(count, 2);
    EXPECT_NEAR(anchored.x, 1, tolerance);
    EXPECT_NEAR(tint.g, 0.25f, tolerance);
    // Alpha is moved like the other channels: black starts at 1 and the end is 0, so a quarter of
    // the way leaves 0.75.
    EXPECT_NEAR(tint.a, 0.75f, tolerance);
    RunSeconds(0.75f);
    EXPECT_EQ(count, 10);
    EXPECT_EQ(anchored, Vector2(4, -4));
    EXPECT_EQ(tint, Colors::white.WithAlpha(0));
}

TEST_F(TweenTest, PunchesAndShakesEndWhereTheyBegan) {
    // Functions and not tweens, so that each one is made after the box was put back to its start.
    const std::vector<std::pair<const char*, std::function<Tween()>>> cases = {
        {"punch position", [&] { return Tweens::PunchPosition(box, {0, 1, 0}, 0.5f); }},
        {"punch rotation", [&] { return Tweens::PunchRotation(box, {0, 0, 30}, 0.5f, 4, 0.5f); }},
        {"punch scale", [&] { return Tweens::PunchScale(box, Vector3(0.5f), 0.5f, 6, 0.5f); }},
        {"shake position", [&] { return Tweens::ShakePosition(box, Vector3(1), 0.5f); }},
        {"shake rotation", [&] { return Tweens::ShakeRotation(box, {10, 10, 0}, 0.5f, 20, false); }},
        {"shake scale", [&] { return Tweens::ShakeScale(box, Vector3(0.2f), 0.5f); }},
    };
    for (const auto& [name, make] : cases) {
        box->SetLocalPosition({1, 2, 3});
        box->SetLocalEulerAngles({0, 45, 0});
        box->SetLocalScale(Vector3(2));
        const Matrix4 before = box->LocalToWorld();
        make();
        // 6 frames here and 26 below make 32, which is exactly the 0.5 s of the effects.
        RunSeconds(0.1f);
        float moved = 0;
        // Adds up the change in the columns of the world matrix, so one test catches a change of
        // position, rotation or scale.
        for (int column = 0; column < 4; ++column)
            moved += glm::length(box->LocalToWorld()[column] - before[column]);
        EXPECT_GT(moved, 0.01f) << name;
        RunSeconds(0.4f);
        // Exact, because even a small remainder would add up as effects are repeated on one
        // object. The rotation is read back as angles and gets a small tolerance.
        EXPECT_EQ(box->LocalPosition(), Vector3(1, 2, 3)) << name;
        EXPECT_EQ(box->LocalScale(), Vector3(2)) << name;
        EXPECT_NEAR(box->LocalEulerAngles().y, 45, 1e-3f) << name;
        EXPECT_FALSE(Tweens::IsTweening(box)) << name;
    }
}

TEST_F(TweenTest, AShakeWithNoRandomnessJoltsToAndFroAlongOneLine) {
    // Sampled through the shake: every offset from the start lies on one line through it, and it does swing both ways.
    box->SetLocalPosition({0, 0, 0});
    Tweens::ShakePosition(box, Vector3(1), 1, 10, false, 0);
    std::vector<Vector3> offsets;
    for (int frame = 0; frame < 50; ++frame) {
        // 1/60 s rounds to one frame of 1/64 s. The 50 frames make about 0.78 s, so the samples
        // end before the shake of 1 s does.
        RunSeconds(1.0f / 60);
        // Offsets close to the start have no clear direction. Leaving them out also makes sure
        // that the first one can be normalised.
        if (glm::length(box->LocalPosition()) > 0.05f)
            offsets.push_back(box->LocalPosition());
    }
    ASSERT_GT(offsets.size(), 10u);
    const Vector3 line = glm::normalize(offsets.front());
    bool swungBack = false;
    for (const Vector3& offset : offsets) {
        // The cross product with a unit vector is the distance from the line, so it is near 0 on
        // either side of the start. The dot product below tells the sides apart.
        EXPECT_LT(glm::length(glm::cross(line, offset)), 1e-3f);
        swungBack |= glm::dot(line, offset) < 0;
    }
    EXPECT_TRUE(swungBack);
}

TEST_F(TweenTest, CallbacksMayThrowAndMakeOrKillTweensDuringTheStep) {
    float other = 0;
    float crowd = 0;
    // Not const, as the update callback below kills it through this variable.
    Tween victim = Tweens::To<float>(nullptr, [&] { return other; }, [&](float v) { other = v; }, 1, 1);
    Tween made;
    const Tween killer =
        Value(1, 0.5f)
            .OnStart(&listener, [] { throw std::runtime_error("the callback failed"); })
            .OnUpdate(&listener, [&] {
                // A handle tests as false until it stands for a tween, so this body runs on the
                // first update and not on later ones.
                if (made)
                    return;
                victim.Kill();
                // The tween has no duration but does not finish where it is made: it is stepped
                // later, when `made` already holds the handle that its completion uses to kill it.
                made = Value(5, 0).OnComplete(&listener, [&] { made.Kill(); });
                // So many new tweens are meant to make the list of tweens grow while it is being
                // stepped.
                for (int i = 0; i < 100; ++i)
                    Tweens::To<float>(nullptr, [&] { return crowd; }, [&](float v) { crowd = v; }, 1, 0.5f);
            });
    RunFrames(1);
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("the callback failed")));
    EXPECT_FALSE(victim.IsActive());
    // The tween made in the callback moved in the same step.
    EXPECT_FALSE(made.IsActive());
    // The new tween wrote its end after the killer had written its own small step. The killer
    // still runs and takes the value over again on the next frame.
    EXPECT_EQ(value, 5);
    EXPECT_TRUE(killer.IsActive());
    // The killer and the hundred tweens last 0.5 s, so a second is enough to end them, and none
    // may be left behind.
    RunSeconds(1);
    EXPECT_EQ(Tweens::LiveCount(), 0);
}

} // namespace
} // namespace Testing
