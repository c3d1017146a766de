#pragma once

#include "prelude.h"

namespace Tolbarrows::Game::Puzzles {

/// The id of the playable character that the player controls, found in the loaded scenes by those that follow it.
class IPlayerSwapper : public virtual Object {
public:
    Event<int> OnSwapPlayer;

    virtual int CurrentPlayerID() const = 0;
    /// Raises `OnSwapPlayer` after storing a new id; the id it holds raises nothing.
    virtual void SetCurrentPlayerID(int id) = 0;
};

} // namespace Tolbarrows::Game::Puzzles
