/*
 * Answers the version and content folder fixed when the program was compiled, and reads the
 * machine identifier from the first file that yields a word.
 */
#include "platform/core/build_info.h"

#include <fstream>

namespace Engine::BuildInfo {

std::string Version() {
    return CREWMOOR_VERSION;
}

std::filesystem::path ContentDir() {
    return CREWMOOR_CONTENT_DIR;
}

std::string DeviceIdentifier() {
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream file(path);
        std::string identifier;
        if (file >> identifier && !identifier.empty())
            return identifier;
    }
    return {};
}

} // namespace Engine::BuildInfo
