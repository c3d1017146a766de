#include "app/services/cancellation.h"

#include <stdexcept>

namespace Tolbarrows::Utils {

void MainCancellationTokenProvider::CancelToken() {
    if (cts && !ct.IsCancelled())
        cts->Cancel();
}

CancellationToken MainCancellationTokenProvider::GetToken() {
    if (!cts || ct.IsCancelled() || cts->IsCancelled()) {
        cts.emplace();
        ct = cts->Token();
    }
    return ct;
}

Task<> DelayCall(std::function<void()> action, int delayMilliseconds, CancellationToken token, int awaitQty) {
    for (int step = 0; step < awaitQty; ++step) {
        const int stepMilliseconds = delayMilliseconds / awaitQty;
        if (stepMilliseconds < 0)
            throw std::invalid_argument("A delay cannot be negative");
        // Real time, so that the call also comes while the game is paused.
        co_await Wait::RealSeconds(stepMilliseconds / 1000.0, token);
    }
    if (!token.IsCancelled() && action)
        action();
}

Task<> AwaitTask(CompletionSource<bool> source, CancellationToken token) {
    if (token.IsCancelled())
        co_return;
    // A cancellation answers as the owner would with true; a caller that must tell them apart looks at the token.
    const CancellationRegistration registration = token.Register([source] {
        if (!source.IsCompleted())
            source.TrySetResult(true);
    });
    co_await source;
}

Task<> AwaitAsync(Tween tween, CancellationToken token) {
    if (token.IsCancelled())
        co_return;
    if (!tween)
        throw MissingReference(typeid(Tween));
    // A finished tween raises neither callback again, so waiting for it would never end.
    if (!tween.IsActive())
        co_return;
    const CancellationRegistration registration = token.Register([tween] { tween.Kill(); });
    co_await tween.Finished();
}

} // namespace Tolbarrows::Utils
