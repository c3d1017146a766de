/*
 * Checks the date type by reading ISO 8601 text, writing it back and comparing moments. One table
 * pairs each accepted text with its written form and its UTC form, and a list of malformed texts
 * must give no value. The last test keeps an offset of two hours west, so that the local day and
 * the UTC day differ.
 */
#include "platform/core/date_time.h"

#include <gtest/gtest.h>

namespace Testing {
namespace {

using namespace Engine;
using namespace std::chrono;

TEST(DateTime, ReadsAndWritesIso8601) {
    // A text without an offset is read as UTC and written with Z, as is +00:00. Seven decimals are
    // written but six are kept: .1234567 comes back as .1234560.
    const struct {
        const char* text;
        const char* written;
        const char* utc;
    } cases[] = {
        {"2026-03-01", "2026-03-01T00:00:00.0000000Z", "2026-03-01T00:00:00.0000000Z"},
        {"2026-03-01T18:30:00", "2026-03-01T18:30:00.0000000Z", "2026-03-01T18:30:00.0000000Z"},
        {"2026-03-01T18:30:00Z", "2026-03-01T18:30:00.0000000Z", "2026-03-01T18:30:00.0000000Z"},
        {"2026-03-01T18:30:00.25Z", "2026-03-01T18:30:00.2500000Z", "2026-03-01T18:30:00.2500000Z"},
        {"2026-03-01T18:30:00.1234567Z", "2026-03-01T18:30:00.1234560Z", "2026-03-01T18:30:00.1234560Z"},
        {"2026-03-01T18:30:00+01:00", "2026-03-01T18:30:00.0000000+01:00", "2026-03-01T17:30:00.0000000Z"},
        {"2026-03-01T00:30:00-02:30", "2026-03-01T00:30:00.0000000-02:30", "2026-03-01T03:00:00.0000000Z"},
        {"2024-02-29T23:59:59.9999999+00:00", "2024-02-29T23:59:59.9999990Z", "2024-02-29T23:59:59.9999990Z"},
    };
    for (const auto& test : cases) {
        const auto parsed = DateTime::ParseIso8601(test.text);
        ASSERT_TRUE(parsed) << test.text;
        EXPECT_EQ(parsed->ToIso8601(), test.written);
        EXPECT_EQ(parsed->ToUtc().ToIso8601(), test.utc);
        // Reading the written form again must give an equal value, so writing loses nothing that
        // reading had kept.
        EXPECT_EQ(DateTime::ParseIso8601(parsed->ToIso8601()), parsed);
    }
}

TEST(DateTime, RefusesWhatIsNotADate) {
    for (const char* text : {"", "2026-3-01", "2026-02-30", "2026-13-01", "2026-03-01T24:00:00", "2026-03-01T18:60:00",
                             "2026-03-01T18:30", "2026-03-01T18:30:00.", "2026-03-01T18:30:00+0100",
                             "2026-03-01T18:30:00Zx", "2026-03-01 ", "2026-03-01T18:30:00+01"})
        EXPECT_EQ(DateTime::ParseIso8601(text), std::nullopt) << text;
}

TEST(DateTime, ComparesMomentsAndSeesTheLocalDay) {
    // 23:30 at -02:00 is 01:30 UTC on the next day: equality compares the moment, while Date()
    // follows the value's own offset.
    const DateTime late = *DateTime::ParseIso8601("2026-03-01T23:30:00-02:00");
    EXPECT_EQ(late, *DateTime::ParseIso8601("2026-03-02T01:30:00Z"));
    EXPECT_EQ(late.Date(), 2026y / March / 1);
    EXPECT_EQ(late.ToUtc().Date(), 2026y / March / 2);
    EXPECT_EQ(late.TimeOfDay().hours(), hours(23));
    EXPECT_EQ(late.TimeOfDay().minutes(), minutes(30));

    const DateTime later = late + TimeSpan(90.5);
    EXPECT_EQ(later.ToIso8601(), "2026-03-01T23:31:30.5000000-02:00");
    EXPECT_DOUBLE_EQ((later - late).count(), 90.5);
    EXPECT_LT(late, later);
}

} // namespace
} // namespace Testing
