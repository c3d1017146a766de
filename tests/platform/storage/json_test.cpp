/*
 * The tests check that JSON values survive being written and read again: member order, 64-bit
 * integers, shortest floats and text. They also check what is refused, with errors thrown as
 * JsonError whose messages say what is wrong. Reading is lenient only towards null and missing
 * members, which give empty values; other wrong kinds throw.
 */
#include "support/engine_test.h"

#include "platform/storage/json.h"

#include <bit>
#include <cmath>
#include <limits>

namespace Testing {
namespace {

using JsonTest = EngineTest;

TEST_F(JsonTest, TextReadAndWrittenAgainIsTheSame) {
    // Each text is already in the form Dump() writes, so any change shows: members out of order,
    // an escaped accent, a 3.0 that lost its fraction, or the smallest double, 5e-324, turned to
    // zero.
    const char* texts[] = {
        R"({"zeta":1,"alpha":[true,false,null],"mid":{"b":"x\"y\\z","a":""}})",
        "9223372036854775807",
        "-9223372036854775808",
        "[0.1,-2.5,1e+100,5e-324,3.0]",
        "\"caf\xc3\xa9 \xe2\x9c\x93\"",
        "[]",
        "{}",
    };
    for (const char* text : texts)
        EXPECT_EQ(Json::Parse(text).Dump(), text);

    EXPECT_EQ(Json::Parse(" { \"a\" : [ 1 , 2 ] } ").Dump(), R"({"a":[1,2]})");
    EXPECT_EQ(Json::Parse(R"({"a":[1],"b":{}})").Dump(2), "{\n  \"a\": [\n    1\n  ],\n  \"b\": {}\n}");
}

TEST_F(JsonTest, MembersKeepTheOrderTheyWereAddedIn) {
    Json root;
    root.Set("zeta", 1);
    root.Set("alpha", 2);
    // Setting a name again replaces its value in place, so "zeta" stays first, now with 3.
    root.Set("zeta", 3);
    Json& player = root.Set("player", Json::MakeObject());
    player.Set("name", "Ada");
    // A null value turns into an array on its first Add(), just as the null root turned into an
    // object on its first Set().
    root.Set("items", nullptr).Add("lamp");

    EXPECT_EQ(root.Dump(), R"({"zeta":3,"alpha":2,"player":{"name":"Ada"},"items":["lamp"]})");
    EXPECT_EQ(Json::Parse(root.Dump()), root);
    ASSERT_EQ(root.AsObject().size(), 4u);
    EXPECT_EQ(root.AsObject()[1].first, "alpha");
}

TEST_F(JsonTest, IntegersKeepAll64Bits) {
    // 2^53 + 1 has no double of its own.
    const std::int64_t beyondDouble = 9007199254740993;
    // Read through a double, this would come back as 9007199254740992.
    EXPECT_EQ(Json::Parse("9007199254740993").AsLong(), beyondDouble);
    EXPECT_EQ(Json(beyondDouble).Dump(), "9007199254740993");
    EXPECT_EQ(Json::Parse(Json(std::numeric_limits<std::int64_t>::min()).Dump()).AsLong(),
              std::numeric_limits<std::int64_t>::min());
    EXPECT_TRUE(Json::Parse("12").IsInteger());
    // The kind follows how the number is written, not its value.
    EXPECT_FALSE(Json::Parse("12.0").IsInteger());
    // Too large for 64 bits: still a number, no longer exact.
    EXPECT_FALSE(Json::Parse("18446744073709551615").IsInteger());
}

TEST_F(JsonTest, AFloatIsWrittenWithTheFewestDigitsThatReadBackAsTheSameFloat) {
    EXPECT_EQ(Json(0.1f).Dump(), "0.1");
    // Eight digits are enough for a float; written as the double it converts to, it would be
    // 0.3333333432674408.
    EXPECT_EQ(Json(1.0f / 3).Dump(), "0.33333334");
    EXPECT_EQ(Json(16777216.0f).Dump(), "16777216.0");
    EXPECT_EQ(Json(-1.5e-7f).Dump(), "-1.5e-07");

    // Every exponent and many mantissas, with the smallest and largest floats.
    for (std::uint32_t bits = 1; bits < 0x7f800000u; bits += 0x7f800000u / 20011) {
        const float value = std::bit_cast<float>(bits);
        ASSERT_EQ(Json::Parse(Json(value).Dump()).AsFloat(), value) << Json(value).Dump();
        ASSERT_EQ(Json::Parse(Json(-value).Dump()).AsFloat(), -value) << Json(-value).Dump();
    }
    // The steps above end short of the largest float, so it is checked on its own.
    EXPECT_EQ(Json::Parse(Json(std::numeric_limits<float>::max()).Dump()).AsFloat(), std::numeric_limits<float>::max());
    // Its shortest text, 7.038531e-26, reads as another float when it goes through a double.
    const float nearMiddle = std::bit_cast<float>(0x15ae43fdu);
    EXPECT_EQ(Json::Parse(Json(nearMiddle).Dump()).AsFloat(), nearMiddle);
}

TEST_F(JsonTest, TextThatIsNotJsonIsAnErrorThatSaysWhatIsWrong) {
    struct Case {
        std::string text;
        std::string says;
    };
    // Lines and columns count from 1: in "[1,]" the bracket that should have been a value is
    // column 4. A repeated name is an error rather than the last one winning, and 1e400 is beyond
    // the largest double, about 1.8e308.
    const Case cases[] = {
        {"", "line 1"},        {"{", "line 1"},
        {"[1,]", "column 4"},  {"{\"a\":1,\n\"b\" 2}", "line 2"},
        {"nul", "line 1"},     {"[1] [2]", "end of input"},
        {"\"\xff\"", "UTF-8"}, {"{\"a\":1,\"a\":2}", "\"a\" appears twice"},
        {"1e400", "overflow"}, {"// a comment\n1", "line 1"},
    };
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.text);
        try {
            (void)Json::Parse(bad.text);
            ADD_FAILURE() << "It was read";
        } catch (const JsonError& error) {
            EXPECT_THAT(error.what(), testing::StartsWith("Not JSON"));
            EXPECT_THAT(error.what(), testing::HasSubstr(bad.says));
            // The prefix that the nlohmann library gives its own messages must not reach the
            // reader.
            EXPECT_THAT(error.what(), testing::Not(testing::HasSubstr("json.exception")));
        }
    }
}

TEST_F(JsonTest, NestingIsLimitedWithoutExhaustingTheStack) {
    // nested(2) is "[[]]"; 64 levels are read and the 65th is refused.
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_EQ(Json::Parse(nested(64)).Dump(), nested(64));
    EXPECT_THAT([&] { (void)Json::Parse(nested(65)); },
                testing::ThrowsMessage<JsonError>(testing::HasSubstr("deeper than 64")));
    // Has to be refused by the depth limit long before a million levels could use up the stack.
    EXPECT_THROW((void)Json::Parse(std::string(1'000'000, '[')), JsonError);
    EXPECT_THROW((void)Json::Parse(std::string(100'000, '[') + "{\"a\":" + std::string(100'000, '{')), JsonError);
}

TEST_F(JsonTest, NullReadsAsEmptyAndOtherWrongKindsThrow) {
    const Json root = Json::Parse(R"({"count":7,"big":10000000000,"half":0.5,"whole":3.0,"name":"Ada","none":null})");
    EXPECT_EQ(root["count"].AsInt(), 7);
    // 3.0 is not of the integer kind but has a whole value, so it reads as 3; 0.5 below throws
    // instead of being rounded.
    EXPECT_EQ(root["whole"].AsInt(), 3);
    EXPECT_EQ(root["count"].AsFloat(), 7.0f);
    EXPECT_EQ(root["half"].AsDouble(), 0.5);
    EXPECT_EQ(root["big"].AsLong(), 10000000000);

    EXPECT_TRUE(root["missing"].IsNull());
    EXPECT_FALSE(root.Has("missing"));
    // A member that is null and one that is missing read alike, so only Has() tells them apart.
    EXPECT_TRUE(root.Has("none"));
    EXPECT_EQ(root["none"].AsInt(), 0);
    EXPECT_EQ(root["missing"].AsString(), "");
    EXPECT_FALSE(root["missing"].AsBool());
    EXPECT_TRUE(root["missing"].AsArray().empty());
    // A missing member can be indexed further, so a deep path needs no check at each level.
    EXPECT_TRUE(root["missing"]["deeper"].IsNull());

    // 10,000,000,000 is above the 32-bit limit of 2,147,483,647 and throws instead of being cut
    // off.
    EXPECT_THAT([&] { (void)root["big"].AsInt(); }, testing::ThrowsMessage<JsonError>(testing::HasSubstr("32 bits")));
    EXPECT_THAT([&] { (void)root["half"].AsLong(); }, testing::Throws<JsonError>());
    EXPECT_THAT([&] { (void)root["name"].AsInt(); }, testing::ThrowsMessage<JsonError>(testing::HasSubstr(
                                                         "Expected an integer in JSON, but found a string")));
    EXPECT_THAT([&] { (void)root["count"].AsString(); }, testing::Throws<JsonError>());
    EXPECT_THAT([&] { (void)root["count"]["x"]; }, testing::Throws<JsonError>());
    // Beyond the largest float, about 3.4e38, this throws instead of becoming infinity.
    EXPECT_THAT([&] { (void)Json(1e300).AsFloat(); }, testing::Throws<JsonError>());
    EXPECT_THAT([&] { Json::MakeArray().Set("x", 1); }, testing::Throws<JsonError>());
    EXPECT_THAT([&] { Json("text").Add(1); }, testing::Throws<JsonError>());
    // A lone first byte of a two-byte character is accepted when the value is made and refused
    // only when it is written.
    EXPECT_THAT([&] { (void)Json(std::string("\xc3")).Dump(); },
                testing::ThrowsMessage<JsonError>(testing::HasSubstr("UTF-8")));
}

} // namespace
} // namespace Testing
