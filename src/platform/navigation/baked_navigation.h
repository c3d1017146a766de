#pragma once

#include "platform/core/runtime.h"

#include <string>
#include <vector>

namespace Engine {

/// The navigation meshes baked with the content: scenes/NAME.navmesh beside a scene. A load reads the file in place of
/// baking while it was baked from the same colliders and settings as the scenes now loaded, and bakes as before when it
/// was not, or when there is none. Each scene is loaded as the game loads it: after the first scene of the build list.
namespace BakedNavigation {

/// Bakes each scene of the build list that has a navigation mesh and writes its file. Answers a line for each file.
std::vector<std::string> Rebuild(const RuntimeOptions& options);
/// A fault for each baked file that no longer matches its scene.
std::vector<std::string> Check(const RuntimeOptions& options);

} // namespace BakedNavigation

} // namespace Engine
