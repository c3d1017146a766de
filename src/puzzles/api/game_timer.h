#pragma once

#include "prelude.h"

namespace Tolbarrows::Game::Puzzles {

/// The level's challenge timer. One run at a time.
class IGameTimer : public virtual Object {
public:
    /// The seconds of the run that starts.
    Event<float> OnTimerBegin;
    Event<> OnTimerEnd;
    /// Raising it stops the run in progress.
    Event<> OnTimerCanceled;

    /// Nothing while a run goes on; otherwise ends when the time runs out or the run is stopped.
    virtual Task<> InitTimer(float seconds, CancellationToken token) = 0;
    /// Cancels the running timer through `OnTimerCanceled`.
    virtual void StopTimer() = 0;
};

} // namespace Tolbarrows::Game::Puzzles
