#pragma once

#include "platform/core/list.h"
#include "platform/core/maths.h"

#include <fmt/core.h>

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace Engine {

/// One argument of `Format`: text, a bool, a number, or anything that has a `ToString` overload.
struct FormatArgument {
    std::variant<std::string, std::int64_t, float, double> value;

    template <class T>
    FormatArgument(const T& argument) {
        if constexpr (std::same_as<T, bool>)
            value = std::string(argument ? "True" : "False");
        else if constexpr (std::same_as<T, char>)
            value = std::string(1, argument);
        else if constexpr (std::integral<T>)
            value = static_cast<std::int64_t>(argument);
        else if constexpr (std::floating_point<T>)
            value = argument;
        else if constexpr (std::convertible_to<T, std::string_view>)
            value = std::string(std::string_view(argument));
        else
            value = ToString(argument);
    }
};

std::string FormatList(std::string_view pattern, std::initializer_list<FormatArgument> arguments);

/// Fills `{0}`, `{1:D2}`, `{2:F1}`, `{3:X2}` and `{4:0.00}`. Bools print "True" and "False", and numbers never depend
/// on the locale. The pattern may come from data: a placeholder that fits no argument stays as it is written.
template <class... Arguments>
std::string Format(std::string_view pattern, const Arguments&... arguments) {
    return FormatList(pattern, {FormatArgument(arguments)...});
}

namespace Strings {

/// The whole text must be the number; white space around it is allowed.
std::optional<int> ParseInt(std::string_view text);
std::optional<std::int64_t> ParseLong(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

std::string_view Trim(std::string_view text);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
List<std::string> Split(std::string_view text, char separator);
std::string Join(const List<std::string>& parts, std::string_view separator);
/// These two know the ASCII and Latin-1 letters.
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);

/// Bytes that are not UTF-8 become U+FFFD.
std::u32string ToCodePoints(std::string_view utf8);
std::string FromCodePoints(std::u32string_view codePoints);

} // namespace Strings

} // namespace Engine
