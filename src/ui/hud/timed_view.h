#pragma once

#include "app/api/session.h"
#include "ui/api/view.h"

namespace Tolbarrows::Views {

/// A view that keeps one display up for a time of real seconds. A newer display restarts the time of the one up
/// instead of queueing; the end of the game, the first display's token or a hide of the view end it early.
class TimedView : public View {
protected:
    bool showingMessage = false;
    bool discountShowingTime = false;
    float showingTime = 0;
    CompletionSource<bool> mytcs;
    Ref<IGameRestarter> gameRestarter;

public:
    COMPONENT(TimedView, View, SERVICE(gameRestarter));

protected:
    void Awake() override;
    /// Owns the display for `duration` unless another display owns it; then it only restarts the time.
    Task<> DisplayFor(float duration, CancellationToken token);
    /// How the display leaves once its time is over.
    virtual Task<> Leave(CancellationToken token) = 0;

private:
    void Update() override;
};

} // namespace Tolbarrows::Views
