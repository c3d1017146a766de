#pragma once

#include "app/api/session.h"
#include "interaction/api/items.h"
#include "player/api/player.h"

namespace Tolbarrows::Game {

/// A minigame, as the parts that hand it the player's held item see it.
class IMiniGame : public virtual Object {
public:
    /// The minigame put away the item the player was holding.
    Event<> OnSaveObjectInHand;
};

/// The base of every minigame: it puts the held item away, plays `PlayMinigameSequence` and gives the item back.
class MiniGame : public Component, public virtual IMiniGame {
protected:
    Ref<IPlayer> player;

public:
    COMPONENT(MiniGame, Component, SERVICE(player));

    virtual Task<bool> PlayGameSequence(CancellationToken token);
    /// True when the player won.
    virtual Task<bool> PlayMinigameSequence(CancellationToken token) = 0;

private:
    Ref<IGrabbable> itemGrabbable;
};

} // namespace Tolbarrows::Game
