/*
 * Checks three small value types by calling them directly, with no engine running. Curves are
 * sampled against values worked out by hand, enums are turned into names and back through the text
 * of their own declaration, and a list must refuse a bad index with a useful message. The tests
 * share nothing but the Quality enum's declaration.
 */
#include "platform/core/curve.h"
#include "platform/core/enum.h"
#include "platform/core/list.h"

#include <gtest/gtest.h>

namespace Testing {
namespace {

using namespace Engine;

// Ultra continues from High and is 6, which leaves 3 and 4 without a name.
ENUM(Quality, Low, Medium, High = 5, Ultra, Broken = -2);

TEST(Curve, JoinsKeysWithCubicsAndStaysLevelBeyondThem) {
    const Curve line = Curve::Linear(0, 0, 2, 4);
    const Curve ease = Curve::EaseInOut(0, 0, 1, 1);
    // A key holds time, value, incoming slope and outgoing slope. Slopes 1 and -1 make this the
    // parabola t(1 - t): 0.25 at one half, 0.1875 at one quarter.
    const Curve hill{{{0, 0, 0, 1}, {1, 0, -1, 0}}};
    // Two keys at time 1 make a jump from 1 to 3.
    const Curve steps{{{0, 1}, {1, 1}, {1, 3}, {2, 3}}};
    const struct {
        // A temporary such as Curve{} bound here by braces lives as long as the array, so the loop
        // can still read it.
        const Curve& curve;
        float time, value;
    } cases[] = {
        {line, 1, 2},
        {line, 0.5f, 1},
        {line, -1, 0},
        {line, 5, 4},
        {ease, 0.5f, 0.5f},
        {ease, 0.25f, 0.15625f},
        {ease, 1, 1},
        {hill, 0.5f, 0.25f},
        {hill, 0.25f, 0.1875f},
        {steps, 0.5f, 1},
        {steps, 1.5f, 3},
        {Curve{}, 3, 0},
        {Curve{{{2, 7, 1, 1}}}, -5, 7},
        {Curve{{{2, 7, 1, 1}}}, 5, 7},
    };
    for (const auto& test : cases)
        EXPECT_NEAR(test.curve.Evaluate(test.time), test.value, 1e-5f) << test.time;
    EXPECT_EQ(line.EndTime(), 2);
    // Equal times leave no span to take a slope over, so one key with the first value remains.
    EXPECT_EQ(Curve::Linear(1, 3, 1, 5).keys.size(), 1u);
    EXPECT_EQ(Curve::Linear(1, 3, 1, 5).Evaluate(9), 3);
}

TEST(Enum, NamesItsValues) {
    EXPECT_EQ(ToString(Quality::Medium), "Medium");
    EXPECT_EQ(ToString(Quality::Ultra), "Ultra");
    EXPECT_EQ(static_cast<int>(Quality::Ultra), 6);
    EXPECT_EQ(ToString(static_cast<Quality>(3)), "3");
    EXPECT_EQ(ParseEnum<Quality>("High"), Quality::High);
    EXPECT_EQ(ParseEnum<Quality>("Broken"), Quality::Broken);
    EXPECT_EQ(ParseEnum<Quality>("high"), std::nullopt);
    EXPECT_EQ(ParseEnum<Quality>("5"), std::nullopt);
    // Names come in the order of declaration, not of value: Broken is -2 yet last.
    EXPECT_EQ(DescribeEnum(Quality{}).AllNames(), "Low, Medium, High, Ultra, Broken");
    EXPECT_STREQ(DescribeEnum(Quality{}).Name(), "Quality");

    // Line breaks, loose blanks and a trailing comma are tolerated, and values may step backwards.
    const EnumInfo spread("Spread", "\n  First = 10,\n  Second,\n  Third = 3 ,\n");
    EXPECT_EQ(spread.AllNames(), "First, Second, Third");
    EXPECT_EQ(spread.ValueOf("Second"), 11);
    EXPECT_EQ(spread.NameOf(3), "Third");
    EXPECT_THROW(EnumInfo("Bad", "A = 0x10"), std::invalid_argument);
}

TEST(List, ABadIndexNamesItselfAndTheCount) {
    List<int> list{1, 2, 3};
    try {
        (void)list[5];
        FAIL() << "no exception";
    } catch (const std::out_of_range& error) {
        EXPECT_NE(std::string(error.what()).find('5'), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find('3'), std::string::npos) << error.what();
    }
    // A negative index must throw as well, not wrap round to a huge position.
    EXPECT_THROW(list[-1], std::out_of_range);
    EXPECT_THROW(List<bool>().First(), std::out_of_range);
}

} // namespace
} // namespace Testing
