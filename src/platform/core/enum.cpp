/*
 * Turns the source text of an enum's value list into a table of names and numbers, then searches
 * it in declaration order in both directions. The table must count as the compiler does, or names
 * would map to wrong values.
 */
#include "platform/core/enum.h"

#include "platform/core/text.h"

#include <stdexcept>

namespace Engine {

// Keeps the `name` pointer without copying the text, so it must outlive this object; `ENUM` passes
// a literal.
EnumInfo::EnumInfo(const char* name, std::string_view declaration) : name(name) {
    int next = 0;
    for (const std::string& item : Strings::Split(declaration, ',')) {
        const std::string_view entry = Strings::Trim(item);
        // A trailing comma leaves an empty entry.
        if (entry.empty())
            continue;
        // Without "=", `equals` is `npos` and `substr` takes the whole entry.
        const std::size_t equals = entry.find('=');
        const std::string valueName(Strings::Trim(entry.substr(0, equals)));
        if (equals != std::string_view::npos) {
            const auto given = Strings::ParseInt(entry.substr(equals + 1));
            if (!given)
                throw std::invalid_argument("The value of " + std::string(name) + "::" + valueName +
                                            " must be a decimal number");
            next = *given;
        }
        // "Low, Medium, High = 5, Top" gives 0, 1, 5 and 6.
        values.emplace_back(valueName, next++);
    }
}

std::string EnumInfo::NameOf(int value) const {
    // Where two names share a number, the one declared first wins.
    for (const auto& [valueName, number] : values)
        if (number == value)
            return valueName;
    return std::to_string(value);
}

std::optional<int> EnumInfo::ValueOf(std::string_view valueName) const {
    for (const auto& [candidate, number] : values)
        if (candidate == valueName)
            return number;
    return std::nullopt;
}

std::string EnumInfo::AllNames() const {
    std::string text;
    for (const auto& entry : values)
        text += (text.empty() ? "" : ", ") + entry.first;
    return text;
}

} // namespace Engine
