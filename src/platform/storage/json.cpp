/*
 * Turns JSON text into `Json` values and back, with the nlohmann library doing the syntax. `Parse`
 * feeds the library's events to a `Builder`, which keeps a stack of the open arrays and objects
 * and hands each finished value to the one on top. `Dump` goes the other way, by copying the value
 * into the library's own tree. The `As...` readers check the kind before they touch the variant,
 * read null as an empty value and throw `JsonError` for another kind.
 */
#include "platform/storage/json.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace Engine {
namespace {

// Deeper than any save, preference or web answer of ours, and shallow enough that nothing recursive can overflow.
constexpr std::size_t maxDepth = 64;

const char* KindName(const Json& json) {
    if (json.IsNull())
        return "null";
    if (json.IsBool())
        return "a bool";
    if (json.IsNumber())
        return "a number";
    if (json.IsString())
        return "a string";
    if (json.IsArray())
        return "an array";
    return "an object";
}

// Being `[[noreturn]]`, it lets a reader go straight on to `std::get` after its kind check.
[[noreturn]] void ThrowWrongKind(const Json& json, std::string_view wanted) {
    throw JsonError(fmt::format("Expected {} in JSON, but found {}", wanted, KindName(json)));
}

// Builds our values straight from the parser's events, so that members keep their order and no second tree is made.
class Builder {
public:
    using Parser = nlohmann::ordered_json;

    // Each handler from here on answers whether to go on. False stops `sax_parse`, and `message`
    // holds the reason by then.
    bool null() { return Deliver(nullptr); }
    bool boolean(bool value) { return Deliver(value); }
    bool number_integer(Parser::number_integer_t value) { return Deliver(value); }
    // The library sends integers without a minus sign here and negative ones to `number_integer`.
    // 9223372036854775807 stays an integer; 9223372036854775808 becomes a double.
    bool number_unsigned(Parser::number_unsigned_t value) {
        // Beyond the signed range the value cannot be kept exactly, so it is a number like any other too large one.
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return Deliver(static_cast<double>(value));
        return Deliver(static_cast<std::int64_t>(value));
    }
    // Infinity and NaN are refused, so a value that came from text holds finite doubles only.
    bool number_float(Parser::number_float_t value, const std::string& text) {
        if (!std::isfinite(value))
            return Fail(fmt::format("the number {} is out of range", text));
        return Deliver(value);
    }
    bool string(std::string& value) { return Deliver(std::move(value)); }
    bool binary(Parser::binary_t&) { return Fail("binary values are not JSON"); }

    bool start_object(std::size_t) { return Open(true); }
    // The name waits in its frame until the value is complete. In {"a":{"b":1}} the outer frame
    // keeps "a" while the inner one takes "b".
    bool key(std::string& name) {
        frames.back().name = std::move(name);
        return true;
    }
    bool end_object() {
        Json::Entries entries = std::move(frames.back().entries);
        // The frame goes before `Deliver` runs, so that the finished object lands in its parent
        // and not in itself.
        frames.pop_back();
        if (entries.size() > 1) {
            // The set holds views into `entries`, which must stay unchanged while it lives; its
            // scope ends before the entries are moved on.
            std::unordered_set<std::string_view> names;
            for (const auto& [name, member] : entries)
                if (!names.insert(name).second)
                    return Fail(fmt::format("the member \"{}\" appears twice in one object", name));
        }
        return Deliver(Json::MakeObject(std::move(entries)));
    }
    bool start_array(std::size_t) { return Open(false); }
    bool end_array() {
        Json::Items items = std::move(frames.back().items);
        frames.pop_back();
        return Deliver(Json::MakeArray(std::move(items)));
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
        // The library's text reads "[json.exception.parse_error.101] parse error at line 1, column 2: ...".
        std::string_view text = error.what();
        if (const std::size_t end = text.find("] "); text.starts_with('[') && end != std::string_view::npos)
            text.remove_prefix(end + 2);
        if (text.starts_with("parse error "))
            text.remove_prefix(std::string_view("parse error ").size());
        message = fmt::format("Not JSON: {}", text);
        return false;
    }

    // Complete only if the parse succeeded; after a failure `message` is what counts.
    Json result;
    std::string message;

private:
    // One array or object that is still open. `isObject` decides whether `items` or `entries`
    // fills up; `name` is the key whose value is awaited.
    struct Frame {
        bool isObject = false;
        Json::Items items;
        Json::Entries entries;
        std::string name;
    };

    bool Open(bool isObject) {
        // 64 levels may be open at once; the bracket that would open the 65th fails.
        if (frames.size() >= maxDepth)
            return Fail(fmt::format("it nests deeper than {} levels", maxDepth));
        frames.push_back({.isObject = isObject});
        return true;
    }

    // With no frame open the value is the whole document. Otherwise it joins the innermost frame,
    // as an item or under the name that `key` left there.
    bool Deliver(Json value) {
        if (frames.empty())
            result = std::move(value);
        else if (Frame& frame = frames.back(); frame.isObject)
            frame.entries.emplace_back(std::move(frame.name), std::move(value));
        else
            frame.items.push_back(std::move(value));
        return true;
    }

    bool Fail(std::string reason) {
        message = "Not JSON: " + std::move(reason);
        return false;
    }

    std::vector<Frame> frames;
};

nlohmann::ordered_json ToLibrary(const Json& json) {
    if (json.IsBool())
        return json.AsBool();
    // Must come before the `IsNumber` test, which is true for integers too: through a double,
    // 9007199254740993 would be written as 9007199254740992.
    if (json.IsInteger())
        return json.AsLong();
    // The library writes a NaN or an infinity as null.
    if (json.IsNumber())
        return json.AsDouble();
    if (json.IsString())
        return json.AsString();
    if (json.IsArray()) {
        nlohmann::ordered_json items = nlohmann::ordered_json::array();
        for (const Json& item : json.AsArray())
            items.push_back(ToLibrary(item));
        return items;
    }
    if (json.IsObject()) {
        nlohmann::ordered_json entries = nlohmann::ordered_json::object();
        // A name that occurs twice, possible through `MakeObject`, keeps its first place and takes
        // its last value.
        for (const auto& [name, member] : json.AsObject())
            entries[name] = ToLibrary(member);
        return entries;
    }
    return nullptr;
}

} // namespace

Json::Json(float value) {
    // Through the shortest decimal text of the float, so that 0.1f is written "0.1" and not "0.10000000149011612". A
    // text that lies next to the middle between two floats may round to the other one through a double (7.038531e-26
    // does), and then the fewest digits that do read back are taken.
    double chosen = value;
    if (std::isfinite(value)) {
        char text[32];
        // Pass 0 asks for the shortest text, passes 1 to 9 for that many digits. The first text
        // that survives the way through double to float wins: 0.1f ends at pass 0 with the double
        // 0.1.
        for (int digits = 0; digits <= std::numeric_limits<float>::max_digits10; ++digits) {
            const auto written = digits == 0 ? std::to_chars(std::begin(text), std::end(text), value)
                                             : std::to_chars(std::begin(text), std::end(text), value,
                                                             std::chars_format::general, digits);
            double candidate = 0;
            std::from_chars(text, written.ptr, candidate);
            if (static_cast<float>(candidate) == value) {
                chosen = candidate;
                break;
            }
        }
    }
    // Always stored as a double, so 3.0f is written "3.0" and does not read back as an integer.
    // `this->` is needed because the parameter hides the member.
    this->value = chosen;
}

Json Json::MakeArray(Items items) {
    Json json;
    json.value = std::move(items);
    return json;
}

Json Json::MakeObject(Entries entries) {
    Json json;
    json.value = std::move(entries);
    return json;
}

Json Json::Parse(std::string_view text) {
    Builder builder;
    // `sax_parse` is strict by default, so text after the first value fails as well.
    if (!nlohmann::ordered_json::sax_parse(text.begin(), text.end(), &builder))
        throw JsonError(builder.message.empty() ? std::string("Not JSON") : builder.message);
    return std::move(builder.result);
}

std::string Json::Dump(int indent) const {
    try {
        return ToLibrary(*this).dump(indent);
    } catch (const nlohmann::json::exception& error) {
        // Text that is not UTF-8 is the only thing that the library refuses to write.
        throw JsonError(fmt::format("Cannot write JSON: a string is not UTF-8 ({})", error.what()));
    }
}

bool Json::AsBool() const {
    if (IsNull())
        return false;
    if (!IsBool())
        ThrowWrongKind(*this, "a bool");
    return std::get<bool>(value);
}

int Json::AsInt() const {
    // Through `AsLong`, so null gives 0 and 3.0 gives 3, while 2147483648 is refused below.
    const std::int64_t number = AsLong();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        throw JsonError(fmt::format("The JSON number {} does not fit in 32 bits", number));
    return static_cast<int>(number);
}

std::int64_t Json::AsLong() const {
    if (IsNull())
        return 0;
    if (IsInteger())
        return std::get<std::int64_t>(value);
    if (!IsNumber())
        ThrowWrongKind(*this, "an integer");
    // A whole number written with a point, such as 3.0, is still a whole number.
    const double number = std::get<double>(value);
    constexpr double limit = 9223372036854775808.0; // 2^63
    // -2^63 fits and 2^63 does not, hence `<` on one side and `>=` on the other. NaN fails the
    // first test, since it equals nothing. The cast below would be undefined for what is refused
    // here.
    if (number != std::trunc(number) || number < -limit || number >= limit)
        throw JsonError(fmt::format("The JSON number {} is not a 64-bit integer", number));
    return static_cast<std::int64_t>(number);
}

float Json::AsFloat() const {
    const double number = AsDouble();
    // Halfway between the largest float and the next power of two, where rounding would give infinity.
    constexpr double limit = 0x1.ffffffp127;
    // 1e39 throws, but an infinity or a NaN that is already held passes through as it is.
    if (std::isfinite(number) && std::abs(number) >= limit)
        throw JsonError(fmt::format("The JSON number {} is too large for a float", number));
    return static_cast<float>(number);
}

double Json::AsDouble() const {
    if (IsNull())
        return 0;
    // Beyond 2^53 an integer is rounded to a near double.
    if (IsInteger())
        return static_cast<double>(std::get<std::int64_t>(value));
    if (!IsNumber())
        ThrowWrongKind(*this, "a number");
    return std::get<double>(value);
}

const std::string& Json::AsString() const {
    // Static, because the caller gets a reference that must outlive the call; `AsArray` and
    // `AsObject` do the same.
    static const std::string empty;
    if (IsNull())
        return empty;
    if (!IsString())
        ThrowWrongKind(*this, "a string");
    return std::get<std::string>(value);
}

const Json::Items& Json::AsArray() const {
    static const Items empty;
    if (IsNull())
        return empty;
    if (!IsArray())
        ThrowWrongKind(*this, "an array");
    return std::get<Items>(value);
}

const Json::Entries& Json::AsObject() const {
    static const Entries empty;
    if (IsNull())
        return empty;
    if (!IsObject())
        ThrowWrongKind(*this, "an object");
    return std::get<Entries>(value);
}

// Unlike `operator[]` it does not throw for another kind, and it tells a member that holds null
// from a missing one.
bool Json::Has(std::string_view name) const {
    if (!IsObject())
        return false;
    for (const auto& entry : std::get<Entries>(value))
        if (entry.first == name)
            return true;
    return false;
}

const Json& Json::operator[](std::string_view name) const {
    // A shared null, so that a chain such as json["a"]["b"] also reads as null when "a" is
    // missing.
    static const Json missing;
    for (const auto& [memberName, member] : AsObject())
        if (memberName == name)
            return member;
    return missing;
}

// A replaced member keeps its place: setting "a" to 3 in {"a":1,"b":2} gives {"a":3,"b":2}. The
// reference points into the vector, and adding another member may invalidate it.
Json& Json::Set(std::string name, Json member) {
    if (IsNull())
        value = Entries();
    else if (!IsObject())
        ThrowWrongKind(*this, "an object");
    auto& entries = std::get<Entries>(value);
    for (auto& entry : entries)
        if (entry.first == name)
            return entry.second = std::move(member);
    return entries.emplace_back(std::move(name), std::move(member)).second;
}

Json& Json::Add(Json item) {
    if (IsNull())
        value = Items();
    else if (!IsArray())
        ThrowWrongKind(*this, "an array");
    return std::get<Items>(value).emplace_back(std::move(item));
}

// Compares the kind too, so the integer 3 differs from 3.0, and objects with the same members in
// another order differ.
bool Json::operator==(const Json& other) const {
    return value == other.value;
}

} // namespace Engine
