#pragma once

#include "prelude.h"

namespace Tolbarrows::Game::Player {

/// Waits for a tween; a cancelled token kills it where it stands and the wait ends normally.
Task<> AwaitTween(Tween tween, CancellationToken token);

} // namespace Tolbarrows::Game::Player
