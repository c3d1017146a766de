#pragma once

#include <concepts>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Engine {

/// Text that is not JSON, or a value of another kind than was asked for.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A JSON value. Members keep their order, and integers all their 64 bits.
class Json {
public:
    using Items = std::vector<Json>;
    using Entries = std::vector<std::pair<std::string, Json>>;

    Json() = default;
    Json(std::nullptr_t) {}
    Json(bool value) : value(value) {}
    template <std::integral T>
    Json(T value) : value(static_cast<std::int64_t>(value)) {}
    /// Written with the fewest digits that read back as the same float.
    Json(float value);
    Json(double value) : value(value) {}
    Json(std::string value) : value(std::move(value)) {}
    Json(const char* value) : value(std::string(value)) {}

    static Json MakeArray(Items items = {});
    static Json MakeObject(Entries entries = {});

    /// Throws `JsonError`, also for nesting deeper than any of our formats.
    static Json Parse(std::string_view text);
    /// On one line without spaces, or with `indent` spaces a level.
    std::string Dump(int indent = -1) const;

    bool IsNull() const { return std::holds_alternative<std::monostate>(value); }
    bool IsBool() const { return std::holds_alternative<bool>(value); }
    bool IsInteger() const { return std::holds_alternative<std::int64_t>(value); }
    bool IsNumber() const { return IsInteger() || std::holds_alternative<double>(value); }
    bool IsString() const { return std::holds_alternative<std::string>(value); }
    bool IsArray() const { return std::holds_alternative<Items>(value); }
    bool IsObject() const { return std::holds_alternative<Entries>(value); }

    // Null, and so a missing member, reads as false, 0 or empty. Any other wrong kind or range throws `JsonError`.
    bool AsBool() const;
    int AsInt() const;
    std::int64_t AsLong() const;
    float AsFloat() const;
    double AsDouble() const;
    const std::string& AsString() const;
    const Items& AsArray() const;
    const Entries& AsObject() const;

    bool Has(std::string_view name) const;
    /// Null for a missing member.
    const Json& operator[](std::string_view name) const;
    /// Replaces a member, or adds it at the end. Null becomes an object.
    Json& Set(std::string name, Json member);
    /// Null becomes an array.
    Json& Add(Json item);

    bool operator==(const Json&) const;

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, Items, Entries> value;
};

} // namespace Engine
