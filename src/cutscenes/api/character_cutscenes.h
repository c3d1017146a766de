#pragma once

#include "prelude.h"

namespace Tolbarrows::Game::Cutscenes {

/// Plays one of the cutscenes written for the character the player controls, chosen at random, through the cutscene
/// manager, so that its last played name names it afterwards.
class ICutsceneFromPlayerSwaperProvider : public virtual Object {
public:
    virtual Task<> GetCutsceneForCurrentPlayer(float fadeOutTime, bool keepActiveOnEnd, bool showGameOnEnd,
                                               CancellationToken token) = 0;
};

} // namespace Tolbarrows::Game::Cutscenes
