#pragma once

#include "puzzles/api/player_swapper.h"

namespace Tolbarrows::Game::Puzzles {

/// The id of the character the player controls, which every consumer uses as a list index; a level starts with
/// character 1. A change is stored before it is announced, and writing the id it holds announces nothing.
class PlayerSwapper : public Component, public virtual IPlayerSwapper {
    int currentPlayerID = 1;

public:
    COMPONENT(PlayerSwapper, Component, FIELD(currentPlayerID));

    int CurrentPlayerID() const override { return currentPlayerID; }
    void SetCurrentPlayerID(int value) override {
        if (value == currentPlayerID)
            return;
        currentPlayerID = value;
        OnSwapPlayer(value);
    }
};

} // namespace Tolbarrows::Game::Puzzles
