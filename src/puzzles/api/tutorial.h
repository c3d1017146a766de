#pragma once

#include "app/api/session.h"
#include "player/api/player.h"

namespace Tolbarrows::Game::Tutorial {

/// One step of the in-level tutorial: it shows one control and completes on the player's first use of it. A step may
/// be played again; each play waits on a fresh completion source. The first death ends a waiting step, a later one
/// does not: the sequencer ends later plays itself.
class ControlsTutorial : public Component, public virtual IGame {
protected:
    Ref<IPlayer> player;
    CompletionSource<bool> tcs;

    void Start() override;

public:
    COMPONENT(ControlsTutorial, Component, SERVICE(player), OPERATION(QuitTutorial));

    /// The handler of an input step: completes the current play with true.
    void ActionBegin();

    /// Completes a waiting play with false.
    void EndTutorial();
    void QuitTutorial() { EndTutorial(); }
};

} // namespace Tolbarrows::Game::Tutorial
