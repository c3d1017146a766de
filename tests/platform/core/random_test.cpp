/*
 * Checks that random draws can be repeated from a seed and stay in range. Streams of their own are
 * used for most draws, and the shared generator behind `Random` is reseeded to show that it
 * replays too.
 */
#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <set>

namespace Testing {
namespace {

using namespace Engine;

TEST(Random, ASeedGivesTheSameStreamEveryTime) {
    RandomStream first(42), second(42), other(43);
    bool differs = false;
    for (int draw = 0; draw < 100; ++draw) {
        const int value = first.Range(0, 1000000);
        EXPECT_EQ(value, second.Range(0, 1000000));
        // One differing draw in a hundred is enough, as two seeds may agree on single values by
        // chance.
        differs |= value != other.Range(0, 1000000);
    }
    EXPECT_TRUE(differs);

    Random::Seed(7);
    const float a = Random::Value();
    const int b = Random::Range(0, 1000);
    Random::Seed(7);
    // The draws must be asked for in the same order as before, since each one moves the shared
    // generator on.
    EXPECT_EQ(Random::Value(), a);
    EXPECT_EQ(Random::Range(0, 1000), b);
}

TEST(Random, IntegersExcludeTheUpperBound) {
    RandomStream stream(1);
    std::set<int> seen;
    // With four possible values, a thousand draws practically cannot miss one, so the set shows
    // both bounds at work.
    for (int draw = 0; draw < 1000; ++draw)
        seen.insert(stream.Range(-1, 3));
    EXPECT_EQ(seen, (std::set<int>{-1, 0, 1, 2}));

    EXPECT_EQ(stream.Range(5, 5), 5);
    for (int draw = 0; draw < 100; ++draw) {
        // Bounds given the wrong way round are swapped: 7, 8 or 9, still without the upper one.
        const int swapped = stream.Range(10, 7);
        EXPECT_TRUE(swapped >= 7 && swapped < 10) << swapped;
        // This range is wider than an int can hold, so its width must not be computed as one.
        const int wide = stream.Range(INT_MIN, INT_MAX);
        EXPECT_LT(wide, INT_MAX);
    }
    EXPECT_THROW(Random::Pick(List<int>()), std::out_of_range);
    EXPECT_EQ(Random::Pick(List<int>{4}), 4);
}

TEST(Random, FloatsStayWithinBothBounds) {
    RandomStream stream(2);
    float lowest = 1, highest = 0;
    for (int draw = 0; draw < 10000; ++draw) {
        const float value = stream.Range(-2.0f, 3.0f);
        ASSERT_TRUE(value >= -2 && value <= 3) << value;
        const float unit = stream.Value();
        lowest = std::min(lowest, unit);
        highest = std::max(highest, unit);
        ASSERT_LE(glm::length(stream.InsideUnitSphere()), 1.0f);
        const float reversed = stream.Range(1.0f, -1.0f);
        ASSERT_TRUE(reversed >= -1 && reversed <= 1) << reversed;
    }
    // Guards against draws that stay in range but cover just a part of it.
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
    EXPECT_EQ(stream.Range(2.5f, 2.5f), 2.5f);
}

} // namespace
} // namespace Testing
