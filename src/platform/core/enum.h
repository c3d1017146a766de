#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// The names of an enum's values, as `ENUM` records them.
class EnumInfo {
public:
    /// `declaration` is the text between the enum's braces.
    EnumInfo(const char* name, std::string_view declaration);

    const char* Name() const { return name; }
    /// The number itself for a value without a name.
    std::string NameOf(int value) const;
    std::optional<int> ValueOf(std::string_view valueName) const;
    /// "Low, Medium, High".
    std::string AllNames() const;

private:
    const char* name;
    std::vector<std::pair<std::string, int>> values;
};

template <class T>
concept DescribedEnum = requires(T value) { DescribeEnum(value); };

template <DescribedEnum T>
std::optional<T> ParseEnum(std::string_view name) {
    const auto value = DescribeEnum(T{}).ValueOf(name);
    return value ? std::optional(static_cast<T>(*value)) : std::nullopt;
}

} // namespace Engine

#define ENGINE_ENUM(Linkage, Name, ...)                                                                                \
    enum class Name { __VA_ARGS__ };                                                                                   \
    [[maybe_unused]] Linkage const ::Engine::EnumInfo& DescribeEnum(Name) {                                            \
        static const ::Engine::EnumInfo info(#Name, #__VA_ARGS__);                                                     \
        return info;                                                                                                   \
    }                                                                                                                  \
    [[maybe_unused]] Linkage std::string ToString(Name value) {                                                        \
        return DescribeEnum(value).NameOf(static_cast<int>(value));                                                    \
    }                                                                                                                  \
    static_assert(true)

/// Declares an `enum class` that content files and `ToString` know by name: `ENUM(Quality, Low, Medium, High = 5);`.
/// A value that is given must be a decimal number.
#define ENUM(Name, ...) ENGINE_ENUM(inline, Name, __VA_ARGS__)
/// The same inside a class.
#define NESTED_ENUM(Name, ...) ENGINE_ENUM(friend, Name, __VA_ARGS__)
