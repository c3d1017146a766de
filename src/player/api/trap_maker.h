#pragma once

#include "prelude.h"

namespace Tolbarrows::Game::Player {

/// The trap gadget under the player's object.
class IPlayerTrapMaker : public virtual Object {
public:
    /// Gives every trap spawner `startAmount` and makes the one at `playerID` current.
    virtual void OnStartGame(int playerID, int startAmount) = 0;
};

} // namespace Tolbarrows::Game::Player
