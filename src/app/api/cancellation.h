#pragma once

#include "prelude.h"

namespace Tolbarrows::Utils {

/// Hands out the application's token. After a cancellation the next `GetToken` makes a fresh one, so keep the token,
/// not the provider's answer of another moment.
class ICancellationTokenProvider : public virtual Object {
public:
    virtual void CancelToken() = 0;
    virtual CancellationToken GetToken() = 0;
};

/// Waits for a tween to complete or be killed. Cancelling the token kills the tween where it stands and the wait ends
/// normally; a token cancelled already ends the wait at once and leaves the tween running.
Task<> AwaitAsync(Tween tween, CancellationToken token = {});

/// Waits for a completion source. A cancellation completes the source with true, so the wait never ends as cancelled.
Task<> AwaitTask(CompletionSource<bool> source, CancellationToken token);

/// Runs `action` after `delayMilliseconds` of real time, waited in `awaitQty` equal steps, unless the token is
/// cancelled first; then the task ends as cancelled and the action never runs.
Task<> DelayCall(std::function<void()> action, int delayMilliseconds, CancellationToken token, int awaitQty = 1);

} // namespace Tolbarrows::Utils
