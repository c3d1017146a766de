#pragma once

#include <optional>
#include <string>

/// Protected storage: the desktop's secret service if there is one, else a file that only the user can read.
namespace Engine::SecretStore {

struct Answer {
    /// `Unavailable` means that the secret may well exist: do not make a new one in its place.
    enum class Status { Found, Absent, Unavailable } status;
    std::string secret;
    /// For `Unavailable`: what is wrong with the stored content, when it is there but damaged; empty when it could
    /// not be reached at all (no service, a locked keyring, a file that cannot be opened).
    std::string damage;
};

Answer Get(const std::string& name);
/// Answers whether it was stored.
[[nodiscard]] bool Set(const std::string& name, const std::string& secret);
/// Keeps a damaged secret out of the way, and what it was, so that a new one can take its name: a damaged file of
/// secrets is kept beside its place under another name, and a damaged entry under its name with ".damaged-N".
/// Answers where it went, or nothing when it could not be moved.
std::optional<std::string> SetAsideDamaged(const std::string& name);

} // namespace Engine::SecretStore
