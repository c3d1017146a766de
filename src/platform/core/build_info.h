#pragma once

#include <filesystem>
#include <string>

namespace Engine::BuildInfo {

/// "1.2.3".
std::string Version();
/// The content folder of the source tree that this program was built from.
std::filesystem::path ContentDir();
/// What tells this machine from others and stays the same across runs: the system's machine identifier, or empty
/// where the system keeps none.
std::string DeviceIdentifier();

} // namespace Engine::BuildInfo
