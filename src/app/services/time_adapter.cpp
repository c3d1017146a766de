#include "app/services/time_adapter.h"

#include <chrono>

namespace Tolbarrows::Utils {
namespace {

float SecondsOf(TimeSpan duration) {
    return static_cast<float>(duration.count());
}

float SecondsOf(int milliseconds) {
    return SecondsOf(std::chrono::duration_cast<TimeSpan>(std::chrono::milliseconds(milliseconds)));
}

// The free coroutines below are the waits themselves; both adapters only hand over to them.

Task<> WaitSeconds(float seconds) {
    return RunWait(WaitForTaskSeconds(seconds));
}

Task<> WaitSecondsOrCancelled(float seconds, CancellationToken token) {
    co_await RunWait(WaitForTaskSeconds(seconds, token));
    token.ThrowIfCancelled();
}

Task<> WaitSecondsUntilCancelled(float seconds, CancellationToken token) {
    return RunWait(WaitForTaskSeconds(seconds, std::move(token)));
}

Task<> WaitEndOfFrame() {
    co_await Wait::EndOfFrame();
}

} // namespace

WaitForTaskSeconds::WaitForTaskSeconds(float seconds, CancellationToken token)
    : ct(std::move(token)), seconds(seconds), startTime(Time::Now()) {}

bool WaitForTaskSeconds::KeepWaiting() const {
    return Time::Now() - startTime < seconds && !ct.IsCancelled();
}

Task<> RunWait(WaitForTaskSeconds instruction) {
    while (instruction.KeepWaiting())
        co_await Wait::NextFrame();
}

Task<> TimeAdapterWaits::Delay(int milliseconds) {
    return WaitSeconds(SecondsOf(milliseconds));
}

Task<> TimeAdapterWaits::Delay(TimeSpan duration) {
    return WaitSeconds(SecondsOf(duration));
}

Task<> TimeAdapterWaits::Delay(int milliseconds, CancellationToken token) {
    return WaitSecondsOrCancelled(SecondsOf(milliseconds), std::move(token));
}

Task<> TimeAdapterWaits::Delay(TimeSpan duration, CancellationToken token) {
    return WaitSecondsUntilCancelled(SecondsOf(duration), std::move(token));
}

Task<> TimeAdapterWaits::Yield() {
    return WaitEndOfFrame();
}

/// The adapter that the utilities template carries. Its waits do not end with it: only a token ends one early.
class TimeAdapter final : public Component, public TimeAdapterWaits {
public:
    COMPONENT(TimeAdapter, Component);
};

} // namespace Tolbarrows::Utils
