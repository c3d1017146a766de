/*
 * Formats values into text patterns, parses numbers and converts between UTF-8 and code points.
 * `FormatList` walks the pattern and hands a piece in braces to `Placeholder`, which picks the
 * argument and passes it to `Formatted`. From there a floating number without a format goes to
 * `General`, `D` and `X` go to `Integer`, and `F` and pictures first become a `Decimal`, which
 * `Places` rounds for `Fixed` and `Custom`. An empty optional anywhere on that path makes
 * `FormatList` keep the placeholder as written. The parsers share `ParseNumber`, and no function
 * keeps state between calls.
 */
#include "platform/core/text.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace Engine {
namespace {

bool IsDigit(char character) {
    return character >= '0' && character <= '9';
}

// Expects a value already known not to be finite: whatever is neither NaN nor negative comes out
// as "Infinity". NaN is tested first because `value < 0` is false for it.
std::string NonFinite(double value) {
    return std::isnan(value) ? "NaN" : value < 0 ? "-Infinity" : "Infinity";
}

/// The shortest digits that read back as the same value: plainly written, unless the number needs more than
/// `precision` places before the point or lies below 0.0001, where it takes an exponent such as "1E+07".
std::string General(double value, bool single) {
    if (!std::isfinite(value))
        return NonFinite(value);
    char buffer[64];
    // A float must be narrowed back before it is printed. As a double, 0.1f would need digits that
    // only tell doubles apart, such as 0.10000000149011612, instead of "0.1".
    const auto end =
        single ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value), std::chars_format::scientific)
               : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<std::size_t>(end.ptr - buffer));
    const std::size_t exponentAt = text.find('e');
    const bool negative = text.front() == '-';
    std::string digits;
    for (const char character : text.substr(negative, exponentAt - negative))
        if (IsDigit(character))
            digits += character;
    int exponent = 0;
    const std::string_view exponentText = text.substr(exponentAt + 1);
    // `std::to_chars` writes a plus sign into the exponent, as in "1e+07", but `std::from_chars`
    // does not accept one, so it is stepped over. A minus is read as part of the number.
    std::from_chars(exponentText.data() + (exponentText.front() == '+'), exponentText.data() + exponentText.size(),
                    exponent);

    // The number is 0.DIGITS times ten to the power of `point`.
    const int point = exponent + 1;
    const int precision = single ? 7 : 15;
    std::string result = negative ? "-" : "";
    // With floats, 1e7 has the one digit "1" and point 8, beyond 7, and becomes "1E+07"; 1e6 has
    // point 7 and stays "1000000". At the small end 0.0001 has point -3 and stays plain, while
    // 0.00001 has point -4 and becomes "1E-05". The digit count raises the limit, so that a number
    // whose digits all stand before the point is written plainly.
    if (point > std::max(precision, static_cast<int>(digits.size())) || point < -3) {
        result += digits.substr(0, 1);
        if (digits.size() > 1)
            result += "." + digits.substr(1);
        result += fmt::format("E{}{:02}", exponent < 0 ? '-' : '+', std::abs(exponent));
    } else if (point <= 0) {
        // 0.05 has the digits "5" and point -1, so one zero goes between "0." and the digit.
        result += "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else if (static_cast<std::size_t>(point) >= digits.size()) {
        // 1200 has the shortest digits "12" and point 4, so two zeros fill it up to the point.
        result += digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
    } else {
        result +=
            digits.substr(0, static_cast<std::size_t>(point)) + "." + digits.substr(static_cast<std::size_t>(point));
    }
    return result;
}

/// A number as decimal digits: 0.DIGITS times ten to the power of `point`.
struct Decimal {
    bool negative = false;
    // Without sign or point. Trailing zeros may be present, since floating numbers arrive with a
    // fixed count of digits.
    std::string digits;
    // May be zero or negative: 123.4 is "1234" with point 3, 0.5 is "5" with point 0, and 0.05 is
    // "5" with point -1.
    int point = 0;
};

/// Whole numbers keep all their digits. Floating ones keep as many as their precision holds, so that 0.45f is 0.45 and
/// rounds up, and not 0.4499999 that rounds down.
Decimal ToDecimal(const FormatArgument& argument) {
    Decimal number;
    if (const auto* integer = std::get_if<std::int64_t>(&argument.value)) {
        number.negative = *integer < 0;
        // Negated as unsigned, because the smallest 64-bit value has no positive counterpart in
        // the signed type and negating it there would overflow.
        const std::uint64_t magnitude = number.negative ? 0 - static_cast<std::uint64_t>(*integer) : *integer;
        number.digits = std::to_string(magnitude);
        number.point = static_cast<int>(number.digits.size());
        return number;
    }
    const bool single = std::holds_alternative<float>(argument.value);
    const double value = single ? std::get<float>(argument.value) : std::get<double>(argument.value);
    // Taken from the sign bit, so negative zero counts as negative too. `Fixed` and `Custom` drop
    // the sign later if only zeros are left to print.
    number.negative = std::signbit(value);
    // The places after the point plus the one before it give 7 significant digits for a float and
    // 15 for a double. 0.45f becomes "4.500000e-01", hence the digits "4500000" with point 0.
    const std::string text = fmt::format("{:.{}e}", std::abs(value), single ? 6 : 14);
    const std::size_t exponent = text.find('e');
    for (const char character : text.substr(0, exponent))
        if (IsDigit(character))
            number.digits += character;
    number.point = value == 0 ? 1 : std::stoi(text.substr(exponent + 1)) + 1;
    return number;
}

/// The digits before and after the point, rounded at `decimals` places, halves away from zero.
std::pair<std::string, std::string> Places(Decimal number, int decimals) {
    std::string& digits = number.digits;
    // How many leading digits survive. It can be negative: 0.001 at one decimal has point -2 and
    // keeps -1, so even its first digit lies too far right to affect the rounding, and all places
    // print as zero.
    const int keep = number.point + decimals;
    if (keep < 0) {
        digits.clear();
    } else if (keep < static_cast<int>(digits.size())) {
        // Read before the resize cuts this digit off. It alone decides, since the sign is kept
        // apart and halves go away from zero.
        const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(keep));
        int index = keep - 1;
        // Carries through nines: 9.96 at one decimal keeps "99" and rounds up, both nines turn to
        // zeros, and the index runs past the front.
        for (; up && index >= 0 && digits[static_cast<std::size_t>(index)] == '9'; --index)
            digits[static_cast<std::size_t>(index)] = '0';
        if (up && index >= 0) {
            ++digits[static_cast<std::size_t>(index)];
        } else if (up) {
            // The carry left the front, or no digit was kept at all. "00" becomes "100" with the
            // point moved from 1 to 2, which reads 10.0. For 0.05 at one decimal, the empty digits
            // become "1" with point 0, which reads 0.1.
            digits.insert(0, 1, '1');
            ++number.point;
        }
    }
    // Positions outside the stored digits read as zero on both sides: negative ones are the zeros
    // between the point and the first digit of a small number, those past the end are padding.
    const auto digitAt = [&](int position) {
        return position >= 0 && position < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(position)]
                                                                           : '0';
    };
    std::string integer, fraction;
    for (int position = 0; position < number.point; ++position)
        integer += digitAt(position);
    for (int place = 0; place < decimals; ++place)
        fraction += digitAt(number.point + place);
    // The integer part is empty when the point is zero or negative. The fraction has exactly
    // `decimals` characters.
    return {integer.empty() ? "0" : integer, fraction};
}

// Empty text counts as zero as well, which `Custom` relies on after it has cleared the integer
// part and trimmed the fraction.
bool IsZero(std::string_view digits) {
    return digits.find_first_not_of("0") == std::string_view::npos;
}

/// With a sign only if it does not print as zero.
std::string Fixed(const Decimal& number, int decimals) {
    // The sign is decided on the rounded digits: -0.04 at one decimal gives "0" and "0" and prints
    // "0.0", while -0.06 prints "-0.1".
    const auto [integer, fraction] = Places(number, decimals);
    const std::string text = integer + (fraction.empty() ? "" : "." + fraction);
    return number.negative && !IsZero(integer + fraction) ? "-" + text : text;
}

/// A picture such as "0.00", "#,##0" or "0.#%": `0` is a digit that is always shown, `#` one shown when it matters,
/// `,` between digits groups thousands, `%` multiplies by a hundred, and quoted or escaped text stays as it is.
std::optional<std::string> Custom(Decimal number, std::string_view picture) {
    // The first pass only measures the picture, because rounding and padding need the counts of
    // places before any text can be written. The second pass below must skip quotes and escapes in
    // the same way, or places and digits would no longer match.
    int integerPlaces = 0, minimumInteger = 0, minimumFraction = 0, maximumFraction = 0;
    bool inFraction = false, grouping = false, percent = false, anyPlace = false;
    for (std::size_t index = 0; index < picture.size(); ++index) {
        const char character = picture[index];
        if (character == '\'' || character == '"') {
            // An unclosed quote rejects the whole picture here, so the same search in the second
            // pass is sure to find its end.
            const std::size_t close = picture.find(character, index + 1);
            if (close == std::string_view::npos)
                return std::nullopt;
            index = close;
        } else if (character == '\\') {
            ++index;
        } else if (character == '0' || character == '#') {
            anyPlace = true;
            if (inFraction) {
                ++maximumFraction;
                // A `0` makes the `#` places before it in the fraction mandatory too: ".#0#" shows
                // at least two places and at most three.
                if (character == '0')
                    minimumFraction = maximumFraction;
            } else {
                ++integerPlaces;
                // From the first `0` on, integer places count as mandatory, even a `#`: "#,##0"
                // needs one digit, "0##" needs three.
                if (character == '0' && minimumInteger == 0)
                    minimumInteger = 1;
                else if (minimumInteger > 0)
                    ++minimumInteger;
            }
        } else if (character == '.') {
            inFraction = true;
        } else if (character == ',') {
            // One comma between the first integer place and the point turns on grouping for the
            // whole number; its exact position does not matter.
            grouping |= !inFraction && integerPlaces > 0;
        } else if (character == '%') {
            percent = true;
        }
    }
    // Without a digit place the number would have nowhere to go, so the format is refused and the
    // placeholder stays visible.
    if (!anyPlace)
        return std::nullopt;

    if (percent)
        number.point += 2;
    auto [integer, fraction] = Places(number, maximumFraction);
    // Drops zeros that fall on optional places: 1.5 in "0.0##" is rounded to "500" and trimmed to
    // "5", and the one mandatory place stops it there.
    while (static_cast<int>(fraction.size()) > minimumFraction && fraction.back() == '0')
        fraction.pop_back();
    // With no mandatory integer place a lone zero disappears, so 0.5 in "#.##" prints ".5".
    if (integer == "0" && minimumInteger == 0)
        integer.clear();
    if (static_cast<int>(integer.size()) < minimumInteger)
        integer.insert(0, static_cast<std::size_t>(minimumInteger) - integer.size(), '0');

    // Each place of the picture takes the digit that falls to it, counted from the point; the first integer place also
    // takes any digits beyond the picture's. Other text keeps its position between them.
    std::string result = number.negative && !IsZero(integer + fraction) ? "-" : "";
    // Digits beyond the integer places of the picture. It is negative when the number is shorter,
    // and the first places then print nothing.
    const int extra = static_cast<int>(integer.size()) - integerPlaces;
    int integerPlace = 0;
    std::size_t fractionPlace = 0;
    inFraction = false;
    const auto emitInteger = [&](int from, int to) {
        // Grouping counts the digits that remain to the right, so it follows the number and not
        // the picture: in "1234567" commas come after the digits with six and three remaining.
        for (int digit = std::max(from, 0); digit < to; ++digit) {
            result += integer[static_cast<std::size_t>(digit)];
            const int remaining = static_cast<int>(integer.size()) - 1 - digit;
            if (grouping && remaining > 0 && remaining % 3 == 0)
                result += ',';
        }
    };
    for (std::size_t index = 0; index < picture.size(); ++index) {
        const char character = picture[index];
        if (character == '\'' || character == '"') {
            const std::size_t close = picture.find(character, index + 1);
            result += picture.substr(index + 1, close - index - 1);
            index = close;
        } else if (character == '\\') {
            if (index + 1 < picture.size())
                result += picture[++index];
        } else if ((character == '0' || character == '#') && !inFraction) {
            // For 1234567 in "#,##0" there are four places and three extra digits. The first place
            // writes digits 0 to 3 as "1,234,", and the other three write one digit each. For 5
            // the digit index starts at -3, and only the last place reaches 0 and prints.
            const int digit = extra + integerPlace++;
            emitInteger(integerPlace == 1 ? 0 : digit, digit + 1);
        } else if (character == '0' || character == '#') {
            // Trimming may have left fewer digits than places; the remaining places print nothing.
            if (fractionPlace < fraction.size())
                result += fraction[fractionPlace++];
        } else if (character == '.') {
            // A picture such as ".00" has no integer place to carry these digits, so they are all
            // written just before the point: 12.5 gives "12.50".
            if (!inFraction && integerPlaces == 0)
                emitInteger(0, static_cast<int>(integer.size()));
            // The point goes with its digits: 3 in "0.#" prints "3", not "3.".
            if (!inFraction && !fraction.empty())
                result += '.';
            inFraction = true;
        } else if (character != ',') {
            result += character;
        }
    }
    return result;
}

std::optional<std::string> Integer(std::int64_t value, char kind, int width) {
    const bool negative = value < 0;
    std::string digits;
    if (kind == 'D' || kind == 'd') {
        const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : value;
        // The width counts digits only, as the sign is put in front afterwards: -5 with `D2` gives
        // "-05". A longer number is not cut.
        digits = fmt::format("{:0{}}", magnitude, width);
        return negative ? "-" + digits : digits;
    }
    // A negative number shows its two's complement, in the width of an int where it fits in one.
    const bool fitsInt = value >= std::numeric_limits<std::int32_t>::min();
    // -1 prints as eight F digits even if the caller passed a 64-bit integer, since
    // `FormatArgument` stores integers in 64 bits and their first width is lost. Below the int
    // range all sixteen digits appear.
    const std::uint64_t bits =
        negative && fitsInt ? static_cast<std::uint32_t>(value) : static_cast<std::uint64_t>(value);
    return kind == 'X' ? fmt::format("{:0{}X}", bits, width) : fmt::format("{:0{}x}", bits, width);
}

std::optional<std::string> Formatted(const FormatArgument& argument, std::string_view format) {
    // Text ignores its format. That includes bools, chars and the results of `ToString`, which
    // `FormatArgument` has already turned into strings.
    if (const auto* text = std::get_if<std::string>(&argument.value))
        return *text;
    const auto* integer = std::get_if<std::int64_t>(&argument.value);
    const bool single = std::holds_alternative<float>(argument.value);
    // Integers leave a plain zero here, which lets them pass the finiteness check below; their
    // real value is read again by `ToDecimal`.
    const double floating = integer ? 0 : single ? std::get<float>(argument.value) : std::get<double>(argument.value);
    if (format.empty())
        return integer ? std::to_string(*integer) : General(floating, single);

    const char kind = format.front();
    const std::string_view widthText = format.substr(1);
    // One known letter and at most two digits. The limit also keeps the `std::stoi` calls below
    // within range. Any other format, such as "0.00", is read as a picture.
    const bool standard = std::string_view("DdFfXx").find(kind) != std::string_view::npos && widthText.size() <= 2 &&
                          std::all_of(widthText.begin(), widthText.end(), IsDigit);
    if (standard && kind != 'F' && kind != 'f') {
        // `D` and `X` fit whole numbers only; for a float or double the placeholder stays as
        // written.
        if (!integer)
            return std::nullopt;
        return Integer(*integer, kind, widthText.empty() ? 0 : std::stoi(std::string(widthText)));
    }
    // Must come before `ToDecimal`, which expects digits and an exponent and would find neither in
    // the text of NaN or an infinity.
    if (!std::isfinite(floating))
        return NonFinite(floating);
    if (!standard)
        return Custom(ToDecimal(argument), format);
    return Fixed(ToDecimal(argument), widthText.empty() ? 2 : std::stoi(std::string(widthText)));
}

/// The text of `{index}` or `{index:format}` without its braces, or nothing if it fits no argument.
std::optional<std::string> Placeholder(std::string_view inside, std::initializer_list<FormatArgument> arguments) {
    const std::size_t colon = inside.find(':');
    const std::string_view indexText = inside.substr(0, colon);
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
    // The index has to be digits from end to end and name an existing argument, so "{}", "{ 0}",
    // "{0x}" and an index too large for the type are all refused.
    if (indexText.empty() || error != std::errc() || end != indexText.data() + indexText.size() ||
        !IsDigit(indexText.front()) || index >= arguments.size())
        return std::nullopt;
    // "{0:}" has an empty format and prints the same as "{0}".
    return Formatted(arguments.begin()[index], colon == std::string_view::npos ? "" : inside.substr(colon + 1));
}

bool IsSpace(char character) {
    return character == ' ' || character == '\t' || character == '\n' || character == '\r' || character == '\f' ||
           character == '\v';
}

// Refuses instead of guessing: a number followed by anything else, as "1.5" or "12px" read as an
// int, gives nothing, and so does one out of range, which is not clamped.
template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
    text = Strings::Trim(text);
    // `std::from_chars` takes no leading plus, so one is removed. The check of the next character
    // keeps "+-5" invalid, and in "++5" the second plus still makes the parse fail.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

void Append(std::string& text, char32_t codePoint) {
    // Surrogates and values past the end of Unicode have no valid UTF-8 form. The replacement is
    // set before the length is chosen, so it is encoded like any other code point, in three bytes.
    if (codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
        codePoint = 0xfffd;
    if (codePoint < 0x80) {
        text += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        // The lead byte takes the high bits and each following byte six more: U+00E9 gives 0xC3
        // from its upper bits and 0xA9 from the lower six.
        text += static_cast<char>(0xc0 | (codePoint >> 6));
        text += static_cast<char>(0x80 | (codePoint & 0x3f));
    } else if (codePoint < 0x10000) {
        text += static_cast<char>(0xe0 | (codePoint >> 12));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3f));
        text += static_cast<char>(0x80 | (codePoint & 0x3f));
    } else {
        text += static_cast<char>(0xf0 | (codePoint >> 18));
        text += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3f));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3f));
        text += static_cast<char>(0x80 | (codePoint & 0x3f));
    }
}

} // namespace

std::string FormatList(std::string_view pattern, std::initializer_list<FormatArgument> arguments) {
    std::string result;
    result.reserve(pattern.size());
    std::size_t index = 0;
    while (index < pattern.size()) {
        const char character = pattern[index];
        // Doubled braces are tested before placeholders, so "{{0}}" prints "{0}" and uses no
        // argument.
        const bool doubled = index + 1 < pattern.size() && pattern[index + 1] == character;
        if ((character == '{' || character == '}') && doubled) {
            result += character;
            index += 2;
            continue;
        }
        if (character == '{') {
            // The first closing brace ends the placeholder, even inside quotes, so a format cannot
            // contain one.
            const std::size_t close = pattern.find('}', index + 1);
            if (close != std::string_view::npos) {
                // Inserted text is not scanned again, so braces that come from an argument have no
                // effect.
                if (const auto text = Placeholder(pattern.substr(index + 1, close - index - 1), arguments)) {
                    result += *text;
                    index = close + 1;
                    continue;
                }
            }
        }
        // After a failed placeholder only its opening brace is copied, and the scan goes on right
        // behind it. With the argument 7, "{x {0}}" therefore still prints "{x 7}".
        result += character;
        ++index;
    }
    return result;
}

namespace Strings {

std::optional<int> ParseInt(std::string_view text) {
    return ParseNumber<int>(text);
}

std::optional<std::int64_t> ParseLong(std::string_view text) {
    return ParseNumber<std::int64_t>(text);
}

// Takes exponents such as "1e3" and a point as the decimal sign, whatever the locale; "1,5" gives
// nothing.
std::optional<float> ParseFloat(std::string_view text) {
    return ParseNumber<float>(text);
}

// Returns a view into the caller's characters, which must outlive it. Only ASCII white space goes;
// a no-break space stays.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // An empty search text would be found at `start` again and again without moving on, and the
    // loop would not end.
    if (from.empty())
        return std::string(text);
    std::string result;
    std::size_t start = 0;
    // Continues behind each match, so matches do not overlap and the replacement is not searched:
    // "aaa" with "aa" replaced by "b" gives "ba".
    for (std::size_t found; (found = text.find(from, start)) != std::string_view::npos; start = found + from.size())
        result.append(text.substr(start, found - start)).append(to);
    return result.append(text.substr(start));
}

// Gives one part more than there are separators: "a,,b" has an empty middle part, and empty text
// yields one empty part, not an empty list.
List<std::string> Split(std::string_view text, char separator) {
    List<std::string> parts;
    std::size_t start = 0;
    for (std::size_t found; (found = text.find(separator, start)) != std::string_view::npos; start = found + 1)
        parts.Add(std::string(text.substr(start, found - start)));
    parts.Add(std::string(text.substr(start)));
    return parts;
}

// Undoes `Split` when given the same separator. An empty list gives empty text.
std::string Join(const List<std::string>& parts, std::string_view separator) {
    std::string result;
    for (int index = 0; index < parts.Count(); ++index)
        result.append(index > 0 ? separator : "").append(parts[index]);
    return result;
}

// Byte by byte, so that text that is not UTF-8 passes unchanged. The Latin-1 letters are C3 80 to C3 BF, with the
// signs × and ÷ among them; ÿ alone has its capital outside, as C5 B8.
std::string ToUpper(std::string_view text) {
    std::string result(text);
    for (std::size_t index = 0; index < result.size(); ++index) {
        // Seen as unsigned, because a plain char may be signed, and bytes from 0x80 up would then
        // compare as negative.
        auto& byte = reinterpret_cast<unsigned char&>(result[index]);
        if (byte >= 'a' && byte <= 'z') {
            byte -= 0x20;
        } else if (byte == 0xc3 && index + 1 < result.size()) {
            auto& next = reinterpret_cast<unsigned char&>(result[index + 1]);
            if (next == 0xbf) {
                byte = 0xc5;
                next = 0xb8;
            } else if (next >= 0xa0 && next <= 0xbe && next != 0xb7) {
                next -= 0x20;
            }
            // Steps over the second byte of the pair, changed or not, so that it is not examined
            // as a character of its own.
            ++index;
        }
    }
    return result;
}

std::string ToLower(std::string_view text) {
    std::string result(text);
    for (std::size_t index = 0; index < result.size(); ++index) {
        auto& byte = reinterpret_cast<unsigned char&>(result[index]);
        if (byte >= 'A' && byte <= 'Z') {
            byte += 0x20;
        } else if ((byte == 0xc3 || byte == 0xc5) && index + 1 < result.size()) {
            auto& next = reinterpret_cast<unsigned char&>(result[index + 1]);
            if (byte == 0xc5 && next == 0xb8) {
                byte = 0xc3;
                next = 0xbf;
            } else if (byte == 0xc3 && next >= 0x80 && next <= 0x9e && next != 0x97) {
                next += 0x20;
            }
            ++index;
        }
    }
    return result;
}

// Each maximal piece of a broken sequence becomes one U+FFFD, as browsers decode.
std::u32string ToCodePoints(std::string_view utf8) {
    std::u32string result;
    std::size_t index = 0;
    while (index < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[index]);
        if (lead < 0x80) {
            result += lead;
            ++index;
            continue;
        }
        int length = 0;
        // The range allowed for the next byte. Some lead bytes narrow it for the second byte only.
        unsigned char low = 0x80, high = 0xbf;
        char32_t codePoint = 0;
        if (lead >= 0xc2 && lead <= 0xdf) {
            length = 2;
            codePoint = lead & 0x1f;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            length = 3;
            codePoint = lead & 0x0f;
            // After 0xE0 a smaller second byte would encode a value that fits in two bytes; after
            // 0xED a larger one would give a surrogate.
            low = lead == 0xe0 ? 0xa0 : 0x80;
            high = lead == 0xed ? 0x9f : 0xbf;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4;
            codePoint = lead & 0x07;
            // In the same way 0xF0 excludes values that fit in three bytes, and 0xF4 those above
            // U+10FFFF.
            low = lead == 0xf0 ? 0x90 : 0x80;
            high = lead == 0xf4 ? 0x8f : 0xbf;
        }
        // The lead byte always counts as taken, so the outer loop advances even when the lead is
        // invalid and `length` is still 0.
        int taken = 1;
        for (; length > 0 && taken < length && index + taken < utf8.size(); ++taken) {
            const auto next = static_cast<unsigned char>(utf8[index + taken]);
            // The offending byte is not taken and is read afresh as a lead: E2 82 41 gives one
            // U+FFFD for the first two bytes and then "A".
            if (next < low || next > high)
                break;
            codePoint = (codePoint << 6) | (next & 0x3f);
            low = 0x80;
            high = 0xbf;
        }
        // The counts differ for an invalid lead, a wrong byte or text that ends in mid-sequence;
        // each gives one U+FFFD for the bytes taken.
        result += taken == length ? codePoint : U'\ufffd';
        index += static_cast<std::size_t>(taken);
    }
    return result;
}

// Restores the input of `ToCodePoints` if that was valid UTF-8. Broken bytes do not come back, as
// they have become U+FFFD.
std::string FromCodePoints(std::u32string_view codePoints) {
    std::string result;
    for (const char32_t codePoint : codePoints)
        Append(result, codePoint);
    return result;
}

} // namespace Strings

} // namespace Engine
