#include "platform/core/build_info.h"

namespace Engine::BuildInfo {

std::string Version() {
    return CREWMOOR_VERSION;
}

std::filesystem::path ContentDir() {
    return CREWMOOR_CONTENT_DIR;
}

} // namespace Engine::BuildInfo
