#pragma once

#include "prelude.h"

#include <optional>

namespace Tolbarrows::Game::Interaction {

/// The level's codes by identifier. Codes are made at run time, so read them when needed, never once at start.
class IPasswordsProvider : public virtual Object {
public:
    /// Exact comparison: same characters, case-sensitive, no trimming.
    virtual bool CheckPassword(std::string passwordID, std::string passwordValue) = 0;
    /// Replaces any code registered under the identifier.
    virtual void RegisterPassword(std::string passwordID, std::string passwordValue) = 0;
    /// The code last registered, or none.
    virtual std::optional<std::string> GetPassword(std::string passwordID) = 0;
};

/// Makes a new code for its lock at the start of every pass of the game sequence and registers it.
class IPasswordGenerator : public virtual Object {
public:
    /// The identifier and the new code.
    Event<std::string, std::string> OnPasswordGenerated;

    virtual void GeneratePassword() = 0;
};

} // namespace Tolbarrows::Game::Interaction
