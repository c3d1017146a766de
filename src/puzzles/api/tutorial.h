#pragma once

#include "app/api/session.h"
#include "player/api/player.h"

namespace Tolbarrows::Game::Tutorial {

/// One step of the in-level tutorial: it shows one control and completes on the player's first use of it. A step may
/// be played again; each play waits on a fresh completion source.
class ControlsTutorial : public Component, public virtual IGame {
protected:
    Ref<IPlayer> player;
    CompletionSource<bool> tcs;

public:
    COMPONENT(ControlsTutorial, Component, SERVICE(player));
};

} // namespace Tolbarrows::Game::Tutorial
