#pragma once

#include "prelude.h"

namespace Tolbarrows::Game::Puzzles {

/// The id of the character the player controls, which every consumer uses as a list index; a level starts with
/// character 1. A change is stored before it is announced, and writing the id it holds announces nothing.
class PlayerSwapper : public Component {
    int currentPlayerID = 1;

public:
    /// The new id.
    Event<int> OnSwapPlayer;

    COMPONENT(PlayerSwapper, Component, FIELD(currentPlayerID));

    virtual int CurrentPlayerID() const { return currentPlayerID; }
    virtual void SetCurrentPlayerID(int value) {
        if (value == currentPlayerID)
            return;
        currentPlayerID = value;
        OnSwapPlayer(value);
    }
};

} // namespace Tolbarrows::Game::Puzzles
