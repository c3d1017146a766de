#pragma once

#include "prelude.h"

namespace Tolbarrows::Utils {

/// Waits in scaled game time, so they stand still while the game is paused. The two token forms differ on purpose: a
/// cancelled wait in milliseconds ends as cancelled, a cancelled wait for a span completes normally.
class ITimeAdapter : public virtual Object {
public:
    virtual Task<> Delay(int milliseconds) = 0;
    virtual Task<> Delay(TimeSpan duration) = 0;
    virtual Task<> Delay(int milliseconds, CancellationToken token) = 0;
    virtual Task<> Delay(TimeSpan duration, CancellationToken token) = 0;
    /// Until the end of the current frame.
    virtual Task<> Yield() = 0;
};

} // namespace Tolbarrows::Utils
