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

/// Turns a numeric code into scene objects or meshes, position by position. Characters other than 0 to 9, and
/// positions beyond what the shower has, are left empty.
class IPasswordShower : public virtual Object {
public:
    /// The digit value and its position, before a matching digit is shown.
    Event<int, int> OnShowingDigit;

    /// Clears the display, then shows the whole code.
    virtual void ShowPassword(std::string code) = 0;
    /// Shows one position when `digit` is the code's character there; answers whether it was.
    virtual bool ShowDigitIfMatch(std::string code, std::string digit, int nDigit) = 0;
    virtual void Reset() = 0;
};

/// Tells of entered codes and digits.
class IPasswordEnterer : public virtual Object {
public:
    /// A whole, right code.
    Event<> OnPasswordEntered;
    Event<> OnDigitEnteredRight;
    Event<> OnDigitEnteredWrong;
    /// Any judged digit.
    Event<> OnDigitEntered;
};

/// One position of a code that the player sets, such as a wheel. A character is one code point, held as text.
class IPasswordDigitStorer : public virtual Object {
public:
    Event<> OnDigitEntered;

    virtual std::string CurrentDigitValue() const = 0;
    virtual void SetCurrentDigitValue(std::string value) = 0;
};

} // namespace Tolbarrows::Game::Interaction
