#pragma once

#include <string>

/// Protected storage: the desktop's secret service if there is one, else a file that only the user can read.
namespace Engine::SecretStore {

struct Answer {
    /// `Unavailable` means that the secret may well exist: do not make a new one in its place.
    enum class Status { Found, Absent, Unavailable } status;
    std::string secret;
};

Answer Get(const std::string& name);
/// Answers whether it was stored.
[[nodiscard]] bool Set(const std::string& name, const std::string& secret);

} // namespace Engine::SecretStore
