/*
 * Runs the engine's clocks and ends the waits that depend on them. One `Clocks` system holds the
 * times, which the `Time` functions read or set. `Advance` begins a frame: it moves the clocks,
 * makes the frame waiters due and counts the physics steps; `Step` then settles each kind of wait
 * in its own phase. A pending state is shared between a list here and the task handed out, so
 * settling it resumes whoever awaits that task.
 */
#include "platform/core/clock.h"

#include "platform/core/runtime.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace Engine {
namespace {

using Detail::CountedPointer;
using Detail::ValueState;
using Status = Detail::TaskState::Status;

using Pending = CountedPointer<ValueState<void>>;

constexpr double longestFrame = 1.0 / 3;
constexpr int mostFixedSteps = 8;

// Value and status are in place before the waiters resume, since those may read the result at
// once. A state that is already done is left alone, so no wait ends twice.
void Settle(const Pending& state, Status status) {
    if (state->Done())
        return;
    if (status == Status::Succeeded)
        state->value.emplace();
    state->status = status;
    state->ResumeWaiters();
}

std::chrono::minutes LocalOffset(std::time_t moment) {
    std::tm local{};
    localtime_r(&moment, &local);
    return std::chrono::duration_cast<std::chrono::minutes>(std::chrono::seconds(local.tm_gmtoff));
}

/// The clocks and the waits that they end.
class Clocks final : public System {
public:
    Clocks() : lastTick(std::chrono::steady_clock::now()) {
        const auto now = std::chrono::system_clock::now();
        wallBase = {std::chrono::time_point_cast<std::chrono::microseconds>(now),
                    LocalOffset(std::chrono::system_clock::to_time_t(now))};
    }

    // A coroutine that begins to wait while the engine shuts down is never resumed, by this engine or the next.
    ~Clocks() override { Abandon(); }

    // The lists are not members and outlive this system, so they are emptied by hand. Each
    // waiter's slot goes back to -1 so that it no longer points into a cleared list.
    static void Abandon() {
        for (Detail::FrameWaiterList& list : Detail::frameWaiters.lists) {
            for (Detail::TaskState* waiter : list)
                if (waiter)
                    waiter->frameSlot = -1;
            list.Clear();
        }
    }

    int Advance() {
        const auto tick = std::chrono::steady_clock::now();
        const double measured = std::chrono::duration<double>(tick - lastTick).count();
        // Moved on even under a fixed frame time, so that going back to measured time does not
        // yield one huge step.
        lastTick = tick;
        const double step = fixedFrameTime > 0 ? fixedFrameTime : measured;
        real += step;
        // A stall of 2 s adds 2 to `real` but only 1/3 to the unscaled clock, and 1/3 times the
        // scale to game time.
        unscaledDelta = static_cast<float>(std::min(step, longestFrame));
        unscaledNow += unscaledDelta;
        delta = unscaledDelta * scale;
        now += delta;
        ++frame;
        // Those that began to wait in an earlier frame are resumed in this one's.
        Detail::FrameWaiters& waiters = Detail::frameWaiters;
        // With the due list used up, the two lists swap roles and the coroutines gathered since
        // become due.
        if (waiters.Due().Count() == 0)
            waiters.filling = static_cast<std::uint8_t>(waiters.filling ^ 1);
        else
            JoinDue(waiters);

        fixedAccumulator += delta;
        // A delta of 0.04 s on an empty accumulator gives 2.4, so 2 steps run and about 0.0067 s
        // carries over. The small addend counts a step that rounding left just short of whole; the
        // remainder can then dip below zero, hence the `max` below.
        int steps = static_cast<int>(std::floor(fixedAccumulator / Time::fixedDeltaTime + 1e-6));
        if (steps > mostFixedSteps) {
            steps = mostFixedSteps;
            // The backlog is dropped, or it would demand extra steps in the following frames as
            // well.
            fixedAccumulator = 0;
        } else
            fixedAccumulator = std::max(0.0, fixedAccumulator - steps * static_cast<double>(Time::fixedDeltaTime));
        return steps;
    }

    void Step(Phase phase) override {
        if (phase == Phase::Waits)
            TestWaits();
        else if (phase == Phase::Physics)
            EndAll(fixedStep);
        else if (phase == Phase::EndOfFrame)
            EndAll(endOfFrame);
        else if (phase == Phase::Release) {
            timed.clear();
            fixedStep.clear();
            endOfFrame.clear();
        }
    }

    struct TimedWait {
        Pending state;
        double start;
        float seconds;
        bool scaled;
        CancellationToken token;
    };

    double now = 0;
    double unscaledNow = 0;
    float delta = 0;
    float unscaledDelta = 0;
    double real = 0;
    int frame = 0;
    float scale = 1;
    double fixedFrameTime = 0;
    double fixedAccumulator = 0;
    std::chrono::steady_clock::time_point lastTick;
    DateTime wallBase;
    double wallBaseReal = 0;

    std::vector<TimedWait> timed;
    std::vector<Pending> fixedStep;
    std::vector<Pending> endOfFrame;

private:
    bool KeepsWaiting(const TimedWait& wait) const {
        if (wait.token.IsCancelled())
            return false;
        // Both ends are rounded to float before subtracting, as `Time::Now` rounds, so a game-time
        // wait agrees with a caller that compares two `Time::Now` readings.
        const float elapsed = static_cast<float>(wait.scaled ? now : unscaledNow) - static_cast<float>(wait.start);
        return elapsed < wait.seconds;
    }

    void TestWaits() {
        // Waits made while these are ended are tested from the next frame on.
        std::vector<TimedWait> due;
        // States already done are erased unsettled, waiting ones stay and due ones move out.
        // Settling comes after the scan because a resumed coroutine may append to `timed`.
        std::erase_if(timed, [&](TimedWait& wait) {
            if (wait.state->Done() || KeepsWaiting(wait)) {
                return wait.state->Done();
            }
            due.push_back(std::move(wait));
            return true;
        });
        for (const TimedWait& wait : due)
            // A game-time wait that its token ends still ends normally; a real-time one ends as cancelled.
            Settle(wait.state, !wait.scaled && wait.token.IsCancelled() ? Status::Cancelled : Status::Succeeded);
        // Those that wait meanwhile fill the other list; one that is stopped meanwhile leaves an empty slot.
        Detail::FrameWaiterList& frameDue = Detail::frameWaiters.Due();
        OnBehalfOf acting(nullptr);
        constexpr std::uint32_t ahead = 4;
        for (std::uint32_t index = 0; index < frameDue.Count(); ++index) {
            // A level's many waiters overflow the caches: what the next ones read is fetched while this one runs.
            if (index + 2 * ahead < frameDue.Count())
                __builtin_prefetch(frameDue[index + 2 * ahead]);
            if (index + ahead < frameDue.Count())
                if (const Detail::TaskState* next = frameDue[index + ahead])
                    __builtin_prefetch(next->frame.address());
            Detail::TaskState* resumed = frameDue[index];
            if (!resumed)
                continue;
            // Emptied before the resume, so that the list holds no pointer to a coroutine that may
            // finish while it runs.
            frameDue[index] = nullptr;
            resumed->running = true;
            acting.Switch(resumed->owner.Get());
            resumed->frame.resume();
        }
        frameDue.Clear();
    }

    // A frame began before the last one's waiters were resumed: they wait on with the newer ones.
    static void JoinDue(Detail::FrameWaiters& waiters) {
        Detail::FrameWaiterList& due = waiters.Due();
        Detail::FrameWaiterList& filling = waiters.Filling();
        for (Detail::TaskState* waiter : filling)
            if (waiter) {
                // The due list is the one not being filled, so its index is the other of 0 and 1.
                // List and slot change together to keep each waiter's record of its place right.
                waiter->frameList = static_cast<std::uint8_t>(waiters.filling ^ 1);
                waiter->frameSlot = static_cast<std::int32_t>(due.Append(waiter));
            }
        filling.Clear();
    }

    static void EndAll(std::vector<Pending>& waits) {
        // Takes the whole list first: a coroutine that waits again while being resumed joins the
        // emptied list and ends at the next call, not in this loop.
        for (const Pending& state : std::exchange(waits, {}))
            Settle(state, Status::Succeeded);
    }
};

Clocks& TheClocks() {
    return Runtime::Get<Clocks>();
}

Task<> Pend(std::vector<Pending>& list) {
    Pending state = new ValueState<void>;
    list.push_back(state);
    return Task<>(state.Get());
}

Task<> Timed(double seconds, bool scaled, CancellationToken token) {
    // A cancelled real-time wait gives a task that is cancelled from the start; a cancelled
    // game-time one falls through to the completed task below.
    if (token.IsCancelled() && !scaled) {
        Pending state = new ValueState<void>;
        state->status = Status::Cancelled;
        return Task<>(state.Get());
    }
    // Written as a negation so that NaN also counts as no wait.
    if (!(seconds > 0) || token.IsCancelled())
        return {};
    Clocks& clocks = TheClocks();
    Pending state = new ValueState<void>;
    clocks.timed.push_back(
        {state, scaled ? clocks.now : clocks.unscaledNow, static_cast<float>(seconds), scaled, std::move(token)});
    return Task<>(state.Get());
}

} // namespace

float Time::Now() {
    return static_cast<float>(TheClocks().now);
}

float Time::DeltaTime() {
    return TheClocks().delta;
}

float Time::UnscaledNow() {
    return static_cast<float>(TheClocks().unscaledNow);
}

float Time::UnscaledDeltaTime() {
    return TheClocks().unscaledDelta;
}

double Time::RealTime() {
    return TheClocks().real;
}

int Time::FrameCount() {
    return TheClocks().frame;
}

float Time::Scale() {
    return TheClocks().scale;
}

void Time::SetScale(float scale) {
    if (!std::isfinite(scale) || scale < 0)
        throw std::invalid_argument("The time scale must be a finite number of 0 or more");
    TheClocks().scale = scale;
}

DateTime Time::WallClock() {
    const Clocks& clocks = TheClocks();
    // The machine's clock is read only at construction; after that the wall clock follows `real`,
    // so a fixed frame time drives it too.
    return clocks.wallBase + TimeSpan(clocks.real - clocks.wallBaseReal);
}

void Time::SetWallClock(DateTime now) {
    Clocks& clocks = TheClocks();
    clocks.wallBase = now;
    clocks.wallBaseReal = clocks.real;
}

void Time::SetFixedFrameTime(double seconds) {
    TheClocks().fixedFrameTime = std::max(seconds, 0.0);
}

int Detail::AdvanceClocks() {
    return TheClocks().Advance();
}

Task<> Wait::Seconds(float seconds, CancellationToken token) {
    return Timed(seconds, true, std::move(token));
}

Task<> Wait::RealSeconds(double seconds, CancellationToken token) {
    return Timed(seconds, false, std::move(token));
}

FrameWait::operator Task<>() const {
    co_await FrameWait();
}

Task<> Wait::EndOfFrame() {
    return Pend(TheClocks().endOfFrame);
}

Task<> Wait::FixedStep() {
    return Pend(TheClocks().fixedStep);
}

} // namespace Engine
