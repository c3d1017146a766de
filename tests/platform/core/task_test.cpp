/*
 * Checks the coroutine tasks: how they start, wait, end and are stopped. Small coroutines at the
 * top serve as subjects, and the tests drive them by running frames and then look at the state,
 * the result or a list of notes. A task runs at once up to its first real wait, and further
 * progress comes from the frames that are run. The later tests fix the order in which waiters
 * resume within a frame, the clocks of timed waits and how cancellation spreads.
 */
#include "support/engine_test.h"

#include <thread>

namespace Testing {
namespace {

struct TaskTest : EngineTest {};

// Has no wait, so it is finished by the time the call returns.
Task<int> Answer(int value) {
    co_return value;
}

Task<int> AfterFrames(int frames, int value) {
    for (int frame = 0; frame < frames; ++frame)
        co_await Wait::NextFrame();
    co_return value;
}

// The text is taken by value so that the coroutine holds its own copy after the wait, when the
// caller's argument may be gone.
Task<> Throw(std::string text) {
    co_await Wait::NextFrame();
    throw std::runtime_error(text);
}

// Notes each frame it is resumed in; a stop ends it where it waits.
Task<> NoteFrames(std::vector<std::string>* notes, std::string name, int frames) {
    // The guard notes the end on either way out, whether the loop finishes or a stop unwinds the
    // coroutine. The list behind `notes` must therefore outlive the task.
    const ScopeGuard ended([notes, name] { notes->push_back(name + " ended"); });
    for (int frame = 0; frame < frames; ++frame) {
        co_await Wait::NextFrame();
        notes->push_back(name + " " + std::to_string(Time::FrameCount()));
    }
}

// The source is a copy that shares its state with the caller's, so completing the caller's source
// resumes this task.
Task<int> AwaitSource(CompletionSource<int> source) {
    const int value = co_await source;
    co_return value * 2;
}

Task<int> Count(int* steps) {
    ++*steps;
    const int first = co_await Answer(2);
    ++*steps;
    co_return first + 1;
}

TEST_F(TaskTest, RunsEagerlyAndAwaitingAFinishedTaskDoesNotYield) {
    int steps = 0;
    const Task<int> task = Count(&steps);
    // Both steps were taken inside the call: awaiting the finished `Answer(2)` went straight on,
    // without a frame.
    EXPECT_EQ(steps, 2);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), 3);
}

TEST_F(TaskTest, EndsWithAValueAnErrorOrCancelled) {
    const Task<int> later = AfterFrames(2, 7);
    EXPECT_FALSE(later.IsCompleted());
    RunFrames(2);
    EXPECT_EQ(later.Result(), 7);

    const Task<> failing = Throw("broken");
    RunFrames();
    EXPECT_TRUE(failing.IsFailed());
    EXPECT_THROW(failing.Result(), std::runtime_error);

    const Task<int> stopped = AfterFrames(5, 1);
    // The stop takes effect at once: the task is cancelled with no frame run in between.
    stopped.Stop();
    EXPECT_TRUE(stopped.IsCancelled());
    EXPECT_THROW(stopped.Result(), OperationCancelled);
    // The failure above was kept in its task and read from there, so nothing reached the error
    // log.
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(TaskTest, ADetachedFailureIsLogged) {
    // With nobody holding the task, its error has no reader and goes to the log, once.
    Detach(Throw("nobody looked"));
    RunFrames(2);
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], testing::HasSubstr("nobody looked"));
}

TEST_F(TaskTest, WhenAllWaitsForAllAndReportsTheFirstError) {
    const Task<> all = WhenAll(AfterFrames(3, 0), Throw("first"), Throw("second"));
    RunFrames(2);
    // Both failures come in the first frame, yet the whole stays open until the slowest task ends
    // in the third.
    EXPECT_FALSE(all.IsCompleted());
    RunFrames(2);
    ASSERT_TRUE(all.IsFailed());
    try {
        all.Result();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "first");
    }

    const Task<int> stopped = AfterFrames(9, 0);
    const Task<> cancelled = WhenAll(AfterFrames(1, 0), stopped);
    // One cancelled part makes the whole cancelled, though the other part ends normally.
    stopped.Stop();
    RunFrames(2);
    EXPECT_TRUE(cancelled.IsCancelled());
    // With nothing to wait for, it has succeeded at once, without a frame.
    EXPECT_TRUE(WhenAll(List<Task<>>{}).IsSucceeded());
}

TEST_F(TaskTest, WhenAnyAnswersTheFirstToEndAndLetsTheOthersRunOn) {
    const Task<int> slow = AfterFrames(4, 0);
    const Task<int> quick = AfterFrames(1, 0);
    const Task<int> any = WhenAny(slow, quick);
    RunFrames();
    ASSERT_TRUE(any.IsCompleted());
    // The result is the position of the winner among the arguments: `quick` stands second, so 1.
    EXPECT_EQ(any.Result(), 1);
    EXPECT_FALSE(slow.IsCompleted());
    RunFrames(3);
    EXPECT_TRUE(slow.IsSucceeded());

    const Task<int> loser = AfterFrames(4, 0);
    const Task<int> winner = AfterFrames(4, 0);
    const Task<int> first = WhenAny(loser, winner);
    // Being stopped counts as ending, so this task wins and the answer is there before any frame
    // runs.
    winner.Stop();
    EXPECT_EQ(first.Result(), 1);
    EXPECT_FALSE(loser.IsCompleted());
}

TEST_F(TaskTest, ACompletionSourceResumesItsAwaiterAfterTheCompletingCallHasReturned) {
    CompletionSource<int> source;
    const Task<int> waiting = AwaitSource(source);
    EXPECT_TRUE(source.TrySetResult(21));
    // The first result stands: a later one is refused and reported by false, and the awaiter gets
    // 21 doubled.
    EXPECT_FALSE(source.TrySetResult(5));
    EXPECT_TRUE(source.IsCompleted());
    EXPECT_FALSE(waiting.IsCompleted()) << "resumed inside the completing call";
    const int frame = Time::FrameCount();
    RunFrames();
    EXPECT_EQ(waiting.Result(), 42);
    EXPECT_EQ(Time::FrameCount(), frame + 1);

    CompletionSource<int> early;
    early.TrySetResult(4);
    EXPECT_EQ(AwaitSource(early).Result(), 8) << "a source completed before it is awaited does not yield";

    CompletionSource<int> fromThread;
    const Task<int> threaded = AwaitSource(fromThread);
    // Joining makes sure the result is set before the frame runs, so the awaiter must have been
    // resumed by the end of that frame.
    std::thread([fromThread] { fromThread.TrySetResult(3); }).join();
    RunFrames();
    EXPECT_EQ(threaded.Result(), 6);

    CompletionSource<int> cancelled;
    const Task<int> unwound = AwaitSource(cancelled);
    // Cancelling the source carries on into the task awaiting it, which ends as cancelled and not
    // as failed.
    cancelled.TrySetCancelled();
    RunFrames();
    EXPECT_TRUE(unwound.IsCancelled());
}

TEST_F(TaskTest, FrameWaitsResumeOnceAFrameInTheOrderTheyBegan) {
    std::vector<std::string> notes;
    const int start = Time::FrameCount();
    const Task<> first = NoteFrames(&notes, "a", 3);
    const Task<> second = NoteFrames(&notes, "b", 3);
    const Task<> kept = Wait::NextFrame();
    EXPECT_TRUE(notes.empty());
    EXPECT_FALSE(kept.IsCompleted());
    RunFrames();
    EXPECT_TRUE(kept.IsSucceeded()) << "a frame wait kept as a task ends with the frame";
    RunFrames();
    // The stop comes between two frames, so "b ended" is noted right here, ahead of the third note
    // of "a".
    second.Stop();
    EXPECT_TRUE(second.IsCancelled());
    RunFrames(2);
    EXPECT_TRUE(first.IsSucceeded());
    const auto at = [&](int frame) { return std::to_string(start + frame); };
    EXPECT_EQ(notes, (std::vector<std::string>{"a " + at(1), "b " + at(1), "a " + at(2), "b " + at(2), "b ended",
                                               "a " + at(3), "a ended"}))
        << "a wait made while others resume is resumed in the next frame, not in this one";
}

// Waits a frame, then stops every task in `victims` and starts a new frame counter.
Task<> StopOthers(std::vector<Task<>>* victims, std::vector<std::string>* notes) {
    co_await Wait::NextFrame();
    // `victims` is read after the wait, so the caller can still fill the list once this task has
    // started.
    for (const Task<>& victim : *victims)
        victim.Stop();
    // This wait begins while the frame's waiters are being resumed, so its first note belongs to
    // the next frame.
    Detach(NoteFrames(notes, "late", 1));
}

TEST_F(TaskTest, ManyFrameWaitersResumeInOrderAndOnesStoppedInTheirFrameAreNot) {
    std::vector<std::string> notes;
    const int start = Time::FrameCount();
    const int before = Tasks::LiveCount();
    // More than the waiters' lists first hold, so that they grow while the frame's pass is under way.
    std::vector<Task<>> counters;
    std::vector<Task<>> victims;
    for (int index = 0; index < 150; ++index)
        counters.push_back(NoteFrames(&notes, "c" + std::to_string(index), 2));
    const Task<> stopper = StopOthers(&victims, &notes);
    // The victims start after `stopper` and would resume after it in the same frame, so it reaches
    // them while they are still due.
    for (int index = 0; index < 3; ++index)
        victims.push_back(NoteFrames(&notes, "v" + std::to_string(index), 2));
    // 150 counters, the stopper and 3 victims make 154 live tasks.
    EXPECT_EQ(Tasks::LiveCount(), before + 154);
    counters[10].Stop();
    EXPECT_EQ(Tasks::LiveCount(), before + 153) << "a stopped waiter leaves the frame's waiters";

    RunFrames();
    const auto at = [&](int frame) { return std::to_string(start + frame); };
    std::vector<std::string> expected;
    expected.emplace_back("c10 ended");
    for (int index = 0; index < 150; ++index)
        if (index != 10)
            expected.push_back("c" + std::to_string(index) + " " + at(1));
    for (int index = 0; index < 3; ++index)
        expected.push_back("v" + std::to_string(index) + " ended");
    EXPECT_EQ(notes, expected) << "waiters stopped by one resumed before them in the same frame are not resumed";
    EXPECT_TRUE(stopper.IsSucceeded());

    notes.clear();
    RunFrames();
    // In the second frame the 149 remaining counters each write a note and their end, and the late
    // one does the same: 300 entries.
    ASSERT_EQ(notes.size(), 149u * 2 + 2);
    EXPECT_EQ(notes[notes.size() - 2], "late " + at(2)) << "a wait begun during the frame's pass waits for the next";
    RunFrames();
    // The vectors still hold the finished tasks, so the live count covers tasks that have yet to
    // end.
    EXPECT_EQ(Tasks::LiveCount(), before);
}

TEST_F(TaskTest, TimedWaitsFollowTheirClocks) {
    EXPECT_TRUE(Wait::Seconds(0).IsCompleted());
    EXPECT_TRUE(Wait::Seconds(-5).IsCompleted());
    // NaN is treated like zero or a negative time and does not wait for ever.
    EXPECT_TRUE(Wait::Seconds(std::nanf("")).IsCompleted());

    const Task<> short_ = Wait::Seconds(0.001f);
    // Even a wait shorter than a frame needs a frame to end it; it does not finish inside the
    // call.
    EXPECT_FALSE(short_.IsCompleted());
    RunFrames();
    EXPECT_TRUE(short_.IsCompleted());

    Time::SetScale(0);
    const Task<> scaled = Wait::Seconds(1);
    const Task<> real = Wait::RealSeconds(1);
    Run(2);
    EXPECT_FALSE(scaled.IsCompleted()) << "game time stands still at scale 0";
    EXPECT_TRUE(real.IsSucceeded());

    CancellationSource source;
    const Task<> tokened = Wait::Seconds(1, source.Token());
    const Task<> realTokened = Wait::RealSeconds(1, source.Token());
    // The same token ends the two waits differently: the game-time one as if its time were up, the
    // real-time one as cancelled. A token cancelled beforehand gives the same two answers at once,
    // without a frame.
    source.Cancel();
    RunFrames();
    EXPECT_TRUE(tokened.IsSucceeded()) << "a game-time wait ends normally by its token";
    EXPECT_TRUE(realTokened.IsCancelled());
    EXPECT_TRUE(Wait::Seconds(1, source.Token()).IsSucceeded());
    EXPECT_TRUE(Wait::RealSeconds(1, source.Token()).IsCancelled());

    Time::SetScale(0.5f);
    // At scale 0.5 one second of game time takes 2 real seconds: still open after 1.9, done after
    // 2.1.
    const Task<> half = Wait::Seconds(1);
    Run(1.9f);
    EXPECT_FALSE(half.IsCompleted());
    Run(0.2f);
    EXPECT_TRUE(half.IsCompleted());
}

TEST_F(TaskTest, LinkedCancellationReachesChildrenAndCallbacks) {
    CancellationSource parent;
    CancellationSource other;
    const CancellationSource linked = CancellationSource::Linked(parent.Token(), other.Token());
    int calls = 0;
    const CancellationRegistration kept = linked.Token().Register([&] { ++calls; });
    // Adds 100 so that a call in spite of the removal would show clearly in the count.
    CancellationRegistration removed = linked.Token().Register([&] { calls += 100; });
    removed.Remove();
    other.Cancel();
    EXPECT_TRUE(linked.IsCancelled());
    // Cancellation runs from a parent to the linked source and does not travel back to the other
    // parent.
    EXPECT_FALSE(parent.IsCancelled());
    EXPECT_EQ(calls, 1);
    const CancellationRegistration late = linked.Token().Register([&] { ++calls; });
    EXPECT_EQ(calls, 2) << "a cancelled token runs a new callback at once";
    // A token without a source is valid and simply not cancelled.
    EXPECT_FALSE(CancellationToken().IsCancelled());
    EXPECT_THROW(linked.Token().ThrowIfCancelled(), OperationCancelled);
}

} // namespace
} // namespace Testing
