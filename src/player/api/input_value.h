#pragma once

#include "prelude.h"

namespace Tolbarrows::Game::Input {

/// The two-axis value of movement and look, whichever control set produced it.
struct BidimensionalInput {
    float horizontal = 0;
    float vertical = 0;

    RECORD(FIELD(horizontal), FIELD(vertical));
};

} // namespace Tolbarrows::Game::Input
