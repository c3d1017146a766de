#pragma once

#include "app/api/time_adapter.h"

namespace Tolbarrows::Utils {

/// A wait instruction in game time, which its runner asks once at once and then once a frame. It starts counting from
/// the game time of the frame it is made in, so a wait made late in a frame is not longer for that.
class WaitForTaskSeconds {
public:
    explicit WaitForTaskSeconds(float seconds) : WaitForTaskSeconds(seconds, {}) {}
    WaitForTaskSeconds(float seconds, CancellationToken token);

    /// Strictly less in single precision, so a length that is not a number never waits.
    bool KeepWaiting() const;

private:
    CancellationToken ct;
    float seconds;
    float startTime;
};

/// Runs the instruction until it stops waiting. A wait that need not wait completes before this returns. It belongs to
/// no scene, so unloading the scene that asked for it does not end it.
Task<> RunWait(WaitForTaskSeconds instruction);

/// The five waits, which both adapters share: they keep no state.
class TimeAdapterWaits : public virtual ITimeAdapter {
public:
    Task<> Delay(int milliseconds) override;
    Task<> Delay(TimeSpan duration) override;
    Task<> Delay(int milliseconds, CancellationToken token) override;
    Task<> Delay(TimeSpan duration, CancellationToken token) override;
    Task<> Yield() override;
};

/// The adapter as a plain object, for contexts that have no template for it. It behaves exactly as `TimeAdapter`.
class BasicTimeAdapter final : public Service, public TimeAdapterWaits {
public:
    DESCRIBE(Service);
};

} // namespace Tolbarrows::Utils
