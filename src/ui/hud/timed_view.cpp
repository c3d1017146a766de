/*
 * Keeps a display up by a wait and a countdown: DisplayFor waits on a completion source that
 * Update completes once the unscaled time has run out.
 */
#include "ui/hud/timed_view.h"

#include "app/api/cancellation.h"

namespace Tolbarrows::Views {

void TimedView::Awake() {
    View::Awake();
    showingMessage = false;
    discountShowingTime = false;
}

Task<> TimedView::DisplayFor(float duration, CancellationToken token) {
    // Set before the ownership check, so a newer call restarts the time: with 2 seconds left, a
    // call for 5 leaves 5.
    showingTime = duration;
    if (showingMessage)
        co_return;
    showingMessage = true;
    const CompletionSource<bool> source;
    co_await Show(token);
    const auto cancel = [source] { source.TrySetResult(false); };
    const Subscription ended = gameRestarter->OnEndGame.Subscribe(this, cancel);
    const CancellationRegistration registration = token.Register(cancel);
    const Subscription hidden = OnHide.Subscribe(this, cancel);
    mytcs = source;
    discountShowingTime = true;
    co_await AwaitTask(source, token);
    OnHide.Unsubscribe(hidden);
    if (gameRestarter)
        gameRestarter->OnEndGame.Unsubscribe(ended);
    // Given up before Leave, so a display that arrives during the leaving becomes an owner with
    // its own wait.
    showingMessage = false;
    co_await Leave(token);
}

void TimedView::Update() {
    if (!discountShowingTime)
        return;
    showingTime -= Time::UnscaledDeltaTime();
    if (showingTime > 0)
        return;
    discountShowingTime = false;
    showingTime = 0;
    mytcs.TrySetResult(true);
}

} // namespace Tolbarrows::Views
