#pragma once

#include "prelude.h"

namespace Tolbarrows::Game::Puzzles {

/// The points of a timed challenge.
class IGameScore : public virtual Object {
public:
    /// The new total, after each change.
    Event<int> OnUpdateScore;

    virtual void AddScore(int value) = 0;
};

} // namespace Tolbarrows::Game::Puzzles
