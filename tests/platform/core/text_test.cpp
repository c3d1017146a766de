// Before text.h, so that Format sees the ToString of vectors.
#include "platform/core/maths.h"
#include "platform/core/text.h"

#include <gtest/gtest.h>

namespace Testing {
namespace {

using namespace Engine;

TEST(Text, FormatsNumbersAsThePatternSays) {
    const struct {
        std::string actual, expected;
    } cases[] = {
        {Format("{0} and {1}", 1, "two"), "1 and two"},
        {Format("{1}{0}{1}", 'a', std::string("b")), "bab"},
        {Format("{0} {1}", true, false), "True False"},
        {Format("{0:D3}", 7), "007"},
        {Format("{0:D2}", -5), "-05"},
        {Format("{0:D}", 1234), "1234"},
        {Format("{0:X2}", 255), "FF"},
        {Format("{0:x4}", 255), "00ff"},
        {Format("{0:X}", -1), "FFFFFFFF"},
        {Format("{0:F1}", 2.25f), "2.3"}, // exactly halfway: away from zero
        {Format("{0:F2}", 0.125), "0.13"},
        {Format("{0:F1}", -2.25), "-2.3"},
        {Format("{0:F2}", 1.0049), "1.00"},
        {Format("{0:F1}", 0.45f), "0.5"}, // as a float's digits read, not as its binary value lies
        {Format("{0:0.00}", 2.675f), "2.68"},
        {Format("{0:F2}", 999.999f), "1000.00"},
        {Format("{0:F3}", 1e-4f), "0.000"},
        {Format("{0:#,##0}", 1234567890123456789), "1,234,567,890,123,456,789"},
        {Format("{0:F0}", 2.5f), "3"},
        {Format("{0:F}", 3), "3.00"},
        {Format("{0:F1}", -0.01f), "0.0"},
        {Format("{0:0.00}", 3.14159), "3.14"},
        {Format("{0:0.##}", 2.5f), "2.5"},
        {Format("{0:0.##}", 2.0f), "2"},
        {Format("{0:#.#}", 0.25), ".3"},
        {Format("{0:00}", 5), "05"},
        {Format("{0:#,##0}", 1234567), "1,234,567"},
        {Format("{0:0%}", 0.25f), "25%"},
        {Format("{0:0.0 'm'}", 12.34f), "12.3 m"},
        {Format("{0:0.0}", -1.25), "-1.3"},
        {Format("{0:00:00}", 5), "00:05"},
        {Format("{0:.00}", 12.5), "12.50"},
        {Format("{0:#,##0.00}", -1234.5), "-1,234.50"},
        {Format("{0:#,#}", 1000), "1,000"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(test.actual, test.expected);
}

// The digits are the fewest that read back as the same value. Size alone does not choose the
// exponent form: 16777216 stays plain while the smaller 1e7f becomes "1E+07". Doubles stay plain
// up to 1e14 here and switch at 1e15; on the small side the switch lies between 0.0001 and 1e-5.
TEST(Text, FloatsPrintTheirShortestExactForm) {
    const struct {
        std::string actual, expected;
    } cases[] = {
        {Format("{0}", 1.5f), "1.5"},
        {Format("{0}", 2.0f), "2"},
        {Format("{0}", 0.1f), "0.1"},
        {Format("{0}", -0.3f), "-0.3"},
        {Format("{0}", 123456.7f), "123456.7"},
        {Format("{0}", 16777216.0f), "16777216"},
        {Format("{0}", 1e7f), "1E+07"},
        {Format("{0}", 0.0001f), "0.0001"},
        {Format("{0}", 1e-5f), "1E-05"},
        {Format("{0}", 1.25e-7f), "1.25E-07"},
        {Format("{0}", 0.1), "0.1"},
        {Format("{0}", 1e14), "100000000000000"},
        {Format("{0}", 1e15), "1E+15"},
        {Format("{0}", 1.0 / 3), "0.3333333333333333"},
        {Format("{0}", std::numeric_limits<float>::infinity()), "Infinity"},
        {Format("{0}", std::nan("")), "NaN"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(test.actual, test.expected);
}

// A placeholder that can't be filled is copied through whole instead of throwing, so a wrong
// pattern shows up in the text. Doubled braces become single ones.
TEST(Text, PlaceholdersThatFitNoArgumentStayAsWritten) {
    EXPECT_EQ(Format("{{0}} is {0}", 5), "{0} is 5");
    EXPECT_EQ(Format("}} {{"), "} {");
    // With one argument index 1 has nothing to show, yet {0} after it is still filled.
    EXPECT_EQ(Format("{1} {0}", "a"), "{1} a");
    EXPECT_EQ(Format("{x} {} {-1} { 0}", 1), "{x} {} {-1} { 0}");
    // Q is no known format, and D is for whole numbers, so a float leaves both as they were
    // written.
    EXPECT_EQ(Format("{0:Q} {0:D2}", 1.5f), "{0:Q} {0:D2}");
    EXPECT_EQ(Format("{0", 1), "{0");
    // The outer "{a" opens no valid placeholder and is plain text; the inner {0} becomes 1 and the
    // last brace stays.
    EXPECT_EQ(Format("{a{0}}", 1), "{a1}");
    // Text ignores a number format instead of rejecting it.
    EXPECT_EQ(Format("{0:D2}", "text"), "text");
}

TEST(Text, FormatsAnythingWithAToString) {
    EXPECT_EQ(Format("{0}", Colors::red), "#FF0000FF");
    EXPECT_EQ(Format("at {0}", Vector3(1, 2, 3)), "at (1.00, 2.00, 3.00)");
}

// Blanks around the number and one leading sign are accepted; anything left over makes the whole
// parse fail with nullopt rather than return a partial number.
TEST(Text, ParsesWholeNumbersOnly) {
    EXPECT_EQ(Strings::ParseInt(" 42 "), 42);
    EXPECT_EQ(Strings::ParseInt("+7"), 7);
    EXPECT_EQ(Strings::ParseInt("-3"), -3);
    // This is 2^53 + 1, which a double can't hold, so a detour through floating point would return
    // a number one lower.
    EXPECT_EQ(Strings::ParseLong("9007199254740993"), 9007199254740993);
    // The eleven nines are well formed but overflow an int, which counts as a failure, not as a
    // clamp.
    for (const char* bad : {"", " ", "4x", "1.5", "+-1", "99999999999", "0x10"})
        EXPECT_EQ(Strings::ParseInt(bad), std::nullopt) << bad;
    EXPECT_EQ(Strings::ParseFloat("1.5"), 1.5f);
    EXPECT_EQ(Strings::ParseFloat(" -2e3\n"), -2000.0f);
    EXPECT_EQ(Strings::ParseFloat(".5"), 0.5f);
    // The decimal sign is a point whatever the locale, and 1e999 fails because it overflows to
    // infinity.
    for (const char* bad : {"", "1,5", "abc", "1.5f", "1e999"})
        EXPECT_EQ(Strings::ParseFloat(bad), std::nullopt) << bad;
}

TEST(Text, SplitsJoinsAndReplaces) {
    EXPECT_EQ(Strings::Split("a,,b", ','), (List<std::string>{"a", "", "b"}));
    // Splitting nothing still yields one empty part, so the result has one part more than there
    // are separators.
    EXPECT_EQ(Strings::Split("", ','), (List<std::string>{""}));
    EXPECT_EQ(Strings::Join({"a", "b", "c"}, ", "), "a, b, c");
    EXPECT_EQ(Strings::Join({}, ", "), "");
    EXPECT_EQ(Strings::ReplaceAll("aaa", "a", "bb"), "bbbbbb");
    EXPECT_EQ(Strings::ReplaceAll("a.b.c", ".", ""), "abc");
    // An empty search text would match at every position, so it leaves the text unchanged.
    EXPECT_EQ(Strings::ReplaceAll("abc", "", "x"), "abc");
    EXPECT_EQ(Strings::Trim("\t a b \r\n"), "a b");
}

// Letters are changed by code point, not by byte. ß has no single-letter partner in Latin-1 and
// stays, while ÿ pairs with Ÿ outside that block. Greek Ω is left alone.
TEST(Text, ChangesTheCaseOfLatinLetters) {
    EXPECT_EQ(Strings::ToUpper("straße, éç ÿ × 1"), "STRAßE, ÉÇ Ÿ × 1");
    EXPECT_EQ(Strings::ToLower("STRAßE, ÉÇ Ÿ ÷ Ω"), "straße, éç ÿ ÷ Ω");
    // Bytes that are not valid UTF-8 pass through untouched here, unlike in ToCodePoints, which
    // replaces them.
    EXPECT_EQ(Strings::ToUpper("\xff\xc3"), "\xff\xc3");
}

// Some literals are split because a hex escape swallows all hex digits that follow: "\xffb" would
// be read as one escape. A sequence that starts well and breaks off gives one U+FFFD, while bytes
// that can't begin or continue a valid sequence give one apiece.
TEST(Text, DecodesUtf8AndReplacesBrokenBytes) {
    const struct {
        std::string utf8;
        std::u32string codePoints;
    } cases[] = {
        {"a\u00e9\u20ac\U0001F600", U"a\u00e9\u20ac\U0001F600"},
        {"a\xff"
         "b",
         U"a\ufffd"
         "b"},
        {"\xe2\x82", U"\ufffd"}, // cut short: one replacement
        {"\xe2\x82"
         "a",
         U"\ufffd"
         "a"},
        {"\xc0\xaf", U"\ufffd\ufffd"},                     // overlong
        {"\xed\xa0\x80", U"\ufffd\ufffd\ufffd"},           // a surrogate
        {"\xf4\x90\x80\x80", U"\ufffd\ufffd\ufffd\ufffd"}, // beyond U+10FFFF
        {"\x80", U"\ufffd"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(Strings::ToCodePoints(test.utf8), test.codePoints) << test.utf8;
    EXPECT_EQ(Strings::FromCodePoints(U"a\u00e9\u20ac\U0001F600"), "a\u00e9\u20ac\U0001F600");
    // Numbers that UTF-8 may not encode, a lone surrogate and one past U+10FFFF, are replaced on
    // the way out too.
    EXPECT_EQ(Strings::FromCodePoints(std::u32string{0xd800, 0x110000}), "\ufffd\ufffd");
}

} // namespace
} // namespace Testing
