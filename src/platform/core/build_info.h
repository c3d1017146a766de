#pragma once

#include <filesystem>
#include <string>

namespace Engine::BuildInfo {

/// "1.2.3".
std::string Version();
/// The content folder of the source tree that this program was built from.
std::filesystem::path ContentDir();

} // namespace Engine::BuildInfo
