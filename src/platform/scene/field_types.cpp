/*
 * Reads content values into typed fields and prints fields as text in the same notation. A reader
 * checks the shape of the value, parses it into a local and assigns the field only when the whole
 * is right. A fault is reported at the innermost value that is wrong, and the field keeps what it
 * had; only `ReadEnum`, which must answer a number, gives 0 instead. The helpers at the top are
 * shared by the readers and printers below.
 */
#include "platform/scene/field_types.h"

#include "platform/core/text.h"
#include "platform/scene/asset.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace Engine {
namespace {

/// How a fault names the value that was written.
std::string Shown(const ContentValue& value) {
    if (value.IsNull())
        return "nothing";
    if (value.IsList()) {
        const std::size_t count = value.Items().size();
        return fmt::format("a list of {} item{}", count, count == 1 ? "" : "s");
    }
    if (value.IsMap())
        return "a map";
    return "'" + value.Text() + "'";
}

// Puts both halves into one message, for example "expected a number, not a list of 1 item".
void Expected(const ContentValue& value, std::string_view what) {
    value.Fail(fmt::format("expected {}, not {}", what, Shown(value)));
}

/// YAML writes infinity and not-a-number in its own way.
std::optional<double> SpecialNumber(std::string_view text) {
    // `std::from_chars` knows `inf` and `nan` but not these dotted forms, so they are looked up
    // before a number is parsed.
    if (text == ".inf" || text == ".Inf" || text == ".INF" || text == "+.inf")
        return HUGE_VAL;
    if (text == "-.inf" || text == "-.Inf" || text == "-.INF")
        return -HUGE_VAL;
    if (text == ".nan" || text == ".NaN" || text == ".NAN")
        return std::nan("");
    return std::nullopt;
}

std::optional<double> ParseDouble(std::string_view text) {
    text = Strings::Trim(text);
    if (const auto special = SpecialNumber(text))
        return special;
    // `std::from_chars` refuses a leading plus, so `+5` is cut to `5`. `+-5` keeps its plus and is
    // therefore refused, and so is a plus on its own.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The parse must use up the whole text: `1.5m` stops at the `m` and is no number.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return number;
}

// Reports nothing on failure, since `ReadVector` tries a number first and then goes on to try a
// list.
std::optional<float> ReadFloat(const ContentValue& value) {
    if (value.IsScalar()) {
        if (const auto special = SpecialNumber(Strings::Trim(value.Text())))
            return static_cast<float>(*special);
        if (const auto number = Strings::ParseFloat(value.Text()))
            return number;
    }
    return std::nullopt;
}

/// Reports an item of a list that is not a number.
bool ReadNumber(float& number, const ContentValue& item) {
    const auto read = ReadFloat(item);
    if (!read)
        Expected(item, "a number");
    number = read.value_or(0);
    return read.has_value();
}

/// One number for every axis, or a list of exactly `N`.
template <int N>
bool ReadVector(glm::vec<N, float>& field, const ContentValue& value) {
    // For a `Vector3`, `2` gives (2, 2, 2) and `[1, 2, 3]` gives its three numbers, while `[1, 2]`
    // falls through to the message at the end.
    if (const auto number = ReadFloat(value)) {
        field = glm::vec<N, float>(*number);
        return true;
    }
    if (value.IsList()) {
        const std::vector<ContentValue> items = value.Items();
        if (items.size() == N) {
            glm::vec<N, float> vector{};
            // `ReadNumber` has already reported the bad item, so returning here avoids a second
            // message about the whole list.
            for (int index = 0; index < N; ++index)
                if (!ReadNumber(vector[index], items[static_cast<std::size_t>(index)]))
                    return false;
            field = vector;
            return true;
        }
    }
    Expected(value, fmt::format("a number or a list of {} numbers", N));
    return false;
}

std::string Number(float number) {
    // The plain format gives the shortest text that reads back as the same float, such as 0.1.
    // Infinity and not-a-number have no digits to write and become `null`.
    return std::isfinite(number) ? fmt::format("{}", number) : "null";
}

template <int N>
std::string PrintVector(const glm::vec<N, float>& vector) {
    std::string text;
    for (int index = 0; index < N; ++index)
        text += (index ? ", " : "") + Number(vector[index]);
    return "[" + text + "]";
}

std::optional<Color> ParseHexColor(std::string_view text) {
    if (text.empty() || text.front() != '#' || (text.size() != 7 && text.size() != 9))
        return std::nullopt;
    float channels[4] = {0, 0, 0, 1};
    // Half the length, rounded down, is the number of channels: 7 characters give 3 and 9 give 4.
    // `#ff8000` becomes 1, 128/255 and 0, and alpha keeps its 1.
    for (std::size_t index = 0; index < text.size() / 2; ++index) {
        unsigned byte = 0;
        const char* start = text.data() + 1 + 2 * index;
        const auto [end, error] = std::from_chars(start, start + 2, byte, 16);
        // Both digits must be used: in `1g` the parse succeeds but stops after the `1`.
        if (error != std::errc() || end != start + 2)
            return std::nullopt;
        channels[index] = static_cast<float>(byte) / 255;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::optional<Curve::Key> ReadKey(const ContentValue& value, bool& givenSlopes) {
    // A value that is not a list counts as a list of no items, so it gets the same message as a
    // list of the wrong length.
    const std::vector<ContentValue> items = value.IsList() ? value.Items() : std::vector<ContentValue>();
    if (items.size() != 2 && items.size() != 4) {
        Expected(value, "a key [time, value] or [time, value, inSlope, outSlope]");
        return std::nullopt;
    }
    float numbers[4] = {};
    for (std::size_t index = 0; index < items.size(); ++index)
        if (!ReadNumber(numbers[index], items[index]))
            return std::nullopt;
    // Slopes that were not written are 0 for now; the flag tells the curve's reader to work them
    // out once it knows the neighbouring keys.
    givenSlopes = items.size() == 4;
    return Curve::Key{numbers[0], numbers[1], numbers[2], numbers[3]};
}

// Answers false in two cases that the caller must tell apart: a value that is not a list, which is
// not reported here, and an unknown layer, which is. After false the mask may hold some of the
// names, so it must not be used.
bool ReadLayerNames(const ContentValue& list, LayerMask& mask) {
    if (!list.IsList())
        return false;
    for (const ContentValue& item : list.Items()) {
        if (!item.IsScalar() || !Layer::Exists(item.Text())) {
            item.Fail(fmt::format("{} is not a layer of the project", Shown(item)));
            return false;
        }
        mask = mask | LayerMask::Of(Layer::Named(item.Text()));
    }
    return true;
}

} // namespace

std::string FieldType<bool>::Name() {
    return "bool";
}

void FieldType<bool>::Read(bool& field, const ContentValue& value) {
    // Any case will do, so `True` is accepted. A value that is not a scalar becomes an empty text,
    // which matches neither word and leads to the message.
    const std::string text = value.IsScalar() ? Strings::ToLower(value.Text()) : "";
    if (text == "true" || text == "false")
        field = text == "true";
    else
        Expected(value, "true or false");
}

std::string FieldType<bool>::Print(const bool& field) {
    return field ? "true" : "false";
}

std::string FieldType<int>::Name() {
    return "int";
}

void FieldType<int>::Read(int& field, const ContentValue& value) {
    if (const auto number = value.IsScalar() ? Strings::ParseInt(value.Text()) : std::nullopt)
        field = *number;
    else
        Expected(value, "a whole number");
}

std::string FieldType<int>::Print(const int& field) {
    return std::to_string(field);
}

std::string FieldType<std::int64_t>::Name() {
    return "int64";
}

void FieldType<std::int64_t>::Read(std::int64_t& field, const ContentValue& value) {
    if (const auto number = value.IsScalar() ? Strings::ParseLong(value.Text()) : std::nullopt)
        field = *number;
    else
        Expected(value, "a whole number");
}

std::string FieldType<std::int64_t>::Print(const std::int64_t& field) {
    return std::to_string(field);
}

std::string FieldType<float>::Name() {
    return "float";
}

void FieldType<float>::Read(float& field, const ContentValue& value) {
    if (const auto number = ReadFloat(value))
        field = *number;
    else
        Expected(value, "a number");
}

std::string FieldType<float>::Print(const float& field) {
    return Number(field);
}

std::string FieldType<double>::Name() {
    return "double";
}

void FieldType<double>::Read(double& field, const ContentValue& value) {
    if (const auto number = value.IsScalar() ? ParseDouble(value.Text()) : std::nullopt)
        field = *number;
    else
        Expected(value, "a number");
}

std::string FieldType<double>::Print(const double& field) {
    return std::isfinite(field) ? fmt::format("{}", field) : "null";
}

std::string FieldType<std::string>::Name() {
    return "string";
}

void FieldType<std::string>::Read(std::string& field, const ContentValue& value) {
    // Null is a valid way to write an empty text, so it is tested before the scalar and is no
    // fault.
    if (value.IsNull())
        field.clear();
    else if (value.IsScalar())
        field = value.Text();
    else
        Expected(value, "a text");
}

std::string FieldType<std::string>::Print(const std::string& field) {
    return Detail::Quoted(field);
}

std::string FieldType<Vector2>::Name() {
    return "Vector2";
}

void FieldType<Vector2>::Read(Vector2& field, const ContentValue& value) {
    ReadVector(field, value);
}

std::string FieldType<Vector2>::Print(const Vector2& field) {
    return PrintVector(field);
}

std::string FieldType<Vector3>::Name() {
    return "Vector3";
}

void FieldType<Vector3>::Read(Vector3& field, const ContentValue& value) {
    ReadVector(field, value);
}

std::string FieldType<Vector3>::Print(const Vector3& field) {
    return PrintVector(field);
}

std::string FieldType<Vector4>::Name() {
    return "Vector4";
}

void FieldType<Vector4>::Read(Vector4& field, const ContentValue& value) {
    ReadVector(field, value);
}

std::string FieldType<Vector4>::Print(const Vector4& field) {
    return PrintVector(field);
}

std::string FieldType<Quaternion>::Name() {
    return "Quaternion";
}

void FieldType<Quaternion>::Read(Quaternion& field, const ContentValue& value) {
    // Content holds a rotation as angles in degrees about the three axes. As `ReadVector` also
    // takes one number, `90` means 90 degrees on every axis.
    Vector3 degrees{};
    if (ReadVector(degrees, value))
        field = Maths::FromEuler(degrees);
}

std::string FieldType<Quaternion>::Print(const Quaternion& field) {
    // Whole degrees read back as such, not as 89.99999.
    Vector3 degrees = Maths::ToEuler(field);
    for (int axis = 0; axis < 3; ++axis) {
        const float rounded = std::round(degrees[axis] * 1e4f) / 1e4f;
        // Rounding to four decimals can reach a full turn: 359.99997 becomes 360, which is written
        // as 0, the same rotation.
        degrees[axis] = rounded >= 360 ? 0 : rounded;
    }
    return PrintVector(degrees);
}

std::string FieldType<Color>::Name() {
    return "Color";
}

void FieldType<Color>::Read(Color& field, const ContentValue& value) {
    if (value.IsScalar()) {
        if (const auto color = ParseHexColor(Strings::Trim(value.Text()))) {
            field = *color;
            return;
        }
    } else if (value.IsList()) {
        const std::vector<ContentValue> items = value.Items();
        if (items.size() == 3 || items.size() == 4) {
            // Alpha is 1 unless a fourth number is given. Numbers in a list are taken as they are,
            // without being clamped to the range 0 to 1.
            float channels[4] = {0, 0, 0, 1};
            for (std::size_t index = 0; index < items.size(); ++index)
                if (!ReadNumber(channels[index], items[index]))
                    return;
            field = {channels[0], channels[1], channels[2], channels[3]};
            return;
        }
    }
    Expected(value, "a colour as \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]");
}

std::string FieldType<Color>::Print(const Color& field) {
    // Two hex digits hold 0 to 255, so each channel is clamped first: 0.2 gives 51, written `33`,
    // and 1.5 gives `ff`. The text is quoted because YAML would take a bare `#` for the start of a
    // comment.
    const auto byte = [](float channel) { return Maths::RoundToInt(Maths::Clamp01(channel) * 255); };
    return fmt::format("\"#{:02x}{:02x}{:02x}{:02x}\"", byte(field.r), byte(field.g), byte(field.b), byte(field.a));
}

std::string FieldType<Curve>::Name() {
    return "Curve";
}

// A key of two numbers lies on straight lines to its neighbours.
void FieldType<Curve>::Read(Curve& field, const ContentValue& value) {
    if (!value.IsList()) {
        Expected(value, "a list of keys such as [[0, 0], [1, 1]]");
        return;
    }
    // Built aside, so that a fault in a later key leaves the old curve whole. `givenSlopes` runs
    // parallel to `curve.keys`, one flag for each key.
    Curve curve;
    std::vector<bool> givenSlopes;
    for (const ContentValue& item : value.Items()) {
        bool given = false;
        const auto key = ReadKey(item, given);
        if (!key)
            return;
        // Only a step back in time is refused. Two keys may share a time, which makes a jump in
        // value.
        if (!curve.keys.empty() && key->time < curve.keys.back().time) {
            item.Fail("the keys of a curve must be in order of time");
            return;
        }
        curve.keys.push_back(*key);
        givenSlopes.push_back(given);
    }
    // Needs a second pass, because the slope out of a key depends on the key after it. For `[[0,
    // 0], [1, 2], [3, 2]]` the first key gets 2 and 2, the middle one 2 in and 0 out, and the last
    // 0 and 0.
    for (std::size_t index = 0; index < curve.keys.size(); ++index) {
        if (givenSlopes[index])
            continue;
        // Slope of the line from key `from` to the next, which must exist. Keys at the same time
        // give 0 instead of a division by zero.
        const auto slope = [&](std::size_t from) {
            const Curve::Key& start = curve.keys[from];
            const Curve::Key& end = curve.keys[from + 1];
            return end.time > start.time ? (end.value - start.value) / (end.time - start.time) : 0.0f;
        };
        Curve::Key& key = curve.keys[index];
        const bool first = index == 0, last = index + 1 == curve.keys.size();
        // An end key has a neighbour on one side only and uses that line's slope for both sides. A
        // single key has no line at all and gets 0 twice.
        key.inSlope = first ? (last ? 0 : slope(index)) : slope(index - 1);
        key.outSlope = last ? key.inSlope : slope(index);
    }
    field = std::move(curve);
}

std::string FieldType<Curve>::Print(const Curve& field) {
    std::string text;
    // The slopes are always printed, so reading the text back takes them as given and does not
    // work them out anew. An empty curve prints as `[]`.
    for (const Curve::Key& key : field.keys)
        text += fmt::format("{}[{}, {}, {}, {}]", text.empty() ? "" : ", ", Number(key.time), Number(key.value),
                            Number(key.inSlope), Number(key.outSlope));
    return "[" + text + "]";
}

std::string FieldType<Layer>::Name() {
    return "Layer";
}

void FieldType<Layer>::Read(Layer& field, const ContentValue& value) {
    if (value.IsScalar() && Layer::Exists(value.Text()))
        field = Layer::Named(value.Text());
    else
        Expected(value,
                 "a layer of the project (" +
                     Strings::Join(Project::Current().layers.Where([](auto& name) { return !name.empty(); }), ", ") +
                     ")");
}

std::string FieldType<Layer>::Print(const Layer& field) {
    return Detail::Quoted(field.Name());
}

std::string FieldType<LayerMask>::Name() {
    return "LayerMask";
}

void FieldType<LayerMask>::Read(LayerMask& field, const ContentValue& value) {
    LayerMask mask;
    // `all` is the one scalar with a meaning; any other goes on to the message at the end.
    if (value.IsScalar() && value.Text() == "all") {
        field = LayerMask::All();
        return;
    }
    if (value.IsList()) {
        // No message is needed on failure: the value is known to be a list, so `ReadLayerNames`
        // has reported the item at fault.
        if (ReadLayerNames(value, mask))
            field = mask;
        return;
    }
    if (value.IsMap()) {
        const std::vector<ContentValue::Entry> entries = value.Entries();
        // `{except: [Water]}` reads the names as usual and stores the complement. A map with
        // another key, or with more than one entry, is refused as a whole.
        if (entries.size() == 1 && entries.front().key.Text() == "except") {
            if (ReadLayerNames(entries.front().value, mask))
                field = ~mask;
            else if (!entries.front().value.IsList())
                Expected(entries.front().value, "a list of layers");
            return;
        }
    }
    Expected(value, "a list of layers, all, or {except: [layers]}");
}

std::string FieldType<LayerMask>::Print(const LayerMask& field) {
    // Comes first because a list of names could not stand for the layers that have none. A mask
    // read from `except` prints as the list of the layers that it holds.
    if (field == LayerMask::All())
        return "\"all\"";
    std::string text;
    for (int index = 0; index < Layer::count; ++index) {
        const Layer layer{index};
        if (field.Contains(layer) && !layer.Name().empty())
            text += (text.empty() ? "" : ", ") + Detail::Quoted(layer.Name());
    }
    return "[" + text + "]";
}

namespace Detail {

int ReadEnum(const EnumInfo& info, const ContentValue& value) {
    if (value.IsScalar()) {
        const std::string text(Strings::Trim(value.Text()));
        // Names go first, and a number is tried only if no name matches. The number must fill the
        // trimmed text, so `2x` is refused.
        if (const auto number = info.ValueOf(text))
            return *number;
        // A value without a name is written as its number, as `ToString` prints it.
        int number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (error == std::errc() && end == text.data() + text.size() && !text.empty())
            return number;
    }
    Expected(value, fmt::format("a {} ({})", info.Name(), info.AllNames()));
    // The caller casts whatever is answered, so after a fault the field holds the enum's value for
    // 0, not its former one.
    return 0;
}

std::string Quoted(std::string_view text) {
    std::string result = "\"";
    for (const char character : text) {
        switch (character) {
        case '"':
            result += "\\\"";
            break;
        case '\\':
            result += "\\\\";
            break;
        case '\b':
            result += "\\b";
            break;
        case '\f':
            result += "\\f";
            break;
        case '\n':
            result += "\\n";
            break;
        case '\r':
            result += "\\r";
            break;
        case '\t':
            result += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(character) < 0x20)
                result += fmt::format("\\u{:04x}", static_cast<unsigned char>(character));
            else
                result += character;
        }
    }
    return result + "\"";
}

} // namespace Detail

} // namespace Engine
