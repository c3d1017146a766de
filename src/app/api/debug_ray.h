#pragma once

#include "prelude.h"

namespace Tolbarrows::Utils {

/// One ray of an enemy's sight, kept for debug drawing.
struct DebugRayData {
    Vector3 origin{};
    Vector3 target{};

    RECORD(FIELD(origin), FIELD(target));
};

} // namespace Tolbarrows::Utils
