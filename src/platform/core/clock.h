#pragma once

#include "platform/core/date_time.h"
#include "platform/core/task.h"

namespace Engine {

/// The engine's clocks, in seconds. All are fixed at the start of the frame; a headless run steps them all.
namespace Time {

inline constexpr float fixedDeltaTime = 1.0f / 60;

/// Game time: scaled, so it stands still during a pause.
float Now();
float DeltaTime();
/// These run on during a pause. Like game time, they skip most of a long stall.
float UnscaledNow();
float UnscaledDeltaTime();
/// Time since the start, stalls included.
double RealTime();
int FrameCount();

float Scale();
void SetScale(float scale);

/// The wall clock in the local zone.
DateTime WallClock();
/// Moves the wall clock, which runs on from there.
void SetWallClock(DateTime now);
/// Makes every clock advance by `seconds` a frame, or with 0 follow the machine's.
void SetFixedFrameTime(double seconds);

} // namespace Time

/// What `Wait::NextFrame` answers. Awaited at once, as it nearly always is, it costs no task of its own: the awaiting
/// coroutine itself waits among the frame's waiters. Kept as a `Task<>`, it is a task that ends after the next frame's
/// updates.
class [[nodiscard]] FrameWait {
public:
    struct Awaiter {
        bool await_ready() const noexcept { return false; }
        template <class Promise>
        void await_suspend(std::coroutine_handle<Promise> coroutine) noexcept {
            coroutine.promise().state->SuspendForFrame();
        }
        void await_resume() const noexcept {}
    };

    Awaiter operator co_await() const noexcept { return {}; }
    operator Task<>() const;
};

/// Waits. The timed ones are tested at once and then each frame after the updates, so one that is zero, negative or
/// cancelled already completes without yielding: a loop around it must yield by itself.
namespace Wait {

/// Game time. A cancelled token ends the wait early, and normally.
Task<> Seconds(float seconds, CancellationToken token = {});
/// Real time, which runs on during a pause. A cancelled token ends the wait as cancelled.
Task<> RealSeconds(double seconds, CancellationToken token = {});
/// After the next frame's updates.
inline FrameWait NextFrame() {
    return {};
}
/// After the next rendering.
Task<> EndOfFrame();
/// After the next physics step.
Task<> FixedStep();

} // namespace Wait

namespace Detail {
/// For the frame loop: begins a frame and answers how many physics steps it holds.
int AdvanceClocks();
} // namespace Detail

} // namespace Engine
