#pragma once

#include "prelude.h"

// The modules of earlier chapters keep their own namespaces, which see the game's as the game's see each other.
// clang-format off
namespace HX6 { using namespace Tolbarrows; }
namespace HX7 { using namespace Tolbarrows; }
// clang-format on
