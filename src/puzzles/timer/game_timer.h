#pragma once

#include "puzzles/api/game_timer.h"

namespace Tolbarrows::Game::Puzzles {

/// Counts a run's game time up, frame by frame, until it passes the limit or is cancelled; a limit of 0 or less runs
/// until cancelled. Ticks go on while paused, with the time held, and a cancel is followed by one more tick.
class GameTimer : public Component, public virtual IGameTimer {
    float currentTime = 0;
    bool timeRunning = false;
    bool pause = false;
    /// Numbers the runs, so that a cancel reaches only its own.
    int runs = 0;
    /// The run whose loop has not yet ended, if any: a new run waits for a cancelled one to wind down.
    Task<> lastRun;

    Task<> Run(float time, CancellationToken token);
    void CancelTimer(int run);

public:
    /// The current time, once a frame while running.
    Event<float> OnTick;

    COMPONENT(GameTimer, Component, OPERATION(StopTimer), OPERATION(PauseTimer), OPERATION(ResumeTimer));

    Task<> InitTimer(float time, CancellationToken token) override;
    void StopTimer() override;
    void PauseTimer() { pause = true; }
    void ResumeTimer() { pause = false; }
    float CurrentTime() const { return currentTime; }
    bool TimeRunning() const { return timeRunning; }
    bool Paused() const { return pause; }
};

} // namespace Tolbarrows::Game::Puzzles
