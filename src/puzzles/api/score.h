#pragma once

#include "prelude.h"

namespace Tolbarrows::Game::Puzzles {

/// The points of a timed challenge.
class IGameScore : public virtual Object {
public:
    /// The new total, after each change.
    Event<int> OnUpdateScore;

    virtual int Score() const = 0;
    /// Negative values subtract; the total is not clamped.
    virtual void AddScore(int value) = 0;
    virtual void ResetScore() = 0;
};

/// Tells when a score has reached what wins the challenge.
class IGameScoreWinCondition : public virtual Object {
public:
    Event<> OnWin;
};

} // namespace Tolbarrows::Game::Puzzles
