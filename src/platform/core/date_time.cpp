/*
 * Converts between ISO 8601 text and a moment stored in UTC with its zone offset beside it.
 * Parsing reads the fields from left to right, gives up at the first mismatch and subtracts the
 * offset from the local time. Writing and the calendar getters add the offset back before they
 * split the time into days and hours.
 */
#include "platform/core/date_time.h"

#include <fmt/core.h>

#include <cstdlib>

namespace Engine {
namespace {

using namespace std::chrono;

/// Reads text from left to right; every read answers whether it matched.
struct Reader {
    std::string_view text;
    std::size_t at = 0;

    bool Done() const { return at == text.size(); }
    bool Peek(char character) const { return at < text.size() && text[at] == character; }
    bool Take(char character) {
        if (!Peek(character))
            return false;
        ++at;
        return true;
    }
    /// Exactly `count` digits.
    bool Number(int count, int& value) {
        // A failure leaves `at` behind the digits already read, so a caller can't try another
        // reading from the same place. With a count of 1, a failure consumes nothing.
        value = 0;
        for (int index = 0; index < count; ++index, ++at) {
            if (at >= text.size() || text[at] < '0' || text[at] > '9')
                return false;
            value = value * 10 + (text[at] - '0');
        }
        return true;
    }
};

} // namespace

std::optional<DateTime> DateTime::ParseIso8601(std::string_view text) {
    Reader reader{text};
    int year, month, day;
    if (!reader.Number(4, year) || !reader.Take('-') || !reader.Number(2, month) || !reader.Take('-') ||
        !reader.Number(2, day))
        return std::nullopt;
    const year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                              std::chrono::day(static_cast<unsigned>(day))};
    // Two digits can still name no real day, such as month 13 or 30 February.
    if (!date.ok())
        return std::nullopt;

    int hour = 0, minute = 0, second = 0;
    microseconds fraction{};
    minutes offset{};
    // A date alone means midnight UTC.
    if (!reader.Done()) {
        if (!reader.Take('T') || !reader.Number(2, hour) || !reader.Take(':') || !reader.Number(2, minute) ||
            !reader.Take(':') || !reader.Number(2, second) || hour > 23 || minute > 59 || second > 59)
            return std::nullopt;
        if (reader.Take('.')) {
            // Seven digits are the usual; whatever lies beyond a microsecond is dropped.
            long long scale = 100000;
            // ".25" adds 2 * 100000 and 5 * 10000, which is 250000 microseconds. After six digits
            // `scale` is 0, so further digits are read but add nothing.
            int digits = 0, digit = 0;
            for (; reader.Number(1, digit); ++digits, scale /= 10)
                fraction += microseconds(digit * scale);
            if (digits == 0)
                return std::nullopt;
        }
        // With neither "Z" nor a sign, `offset` stays 0 and the check for leftover text decides.
        if (!reader.Take('Z') && (reader.Peek('+') || reader.Peek('-'))) {
            const int sign = reader.Peek('-') ? -1 : 1;
            ++reader.at;
            int offsetHours, offsetMinutes;
            if (!reader.Number(2, offsetHours) || !reader.Take(':') || !reader.Number(2, offsetMinutes) ||
                offsetHours > 23 || offsetMinutes > 59)
                return std::nullopt;
            // The sign covers the minutes too: "-05:30" is -330.
            offset = minutes(sign * (offsetHours * 60 + offsetMinutes));
        }
        if (!reader.Done())
            return std::nullopt;
    }

    // The text holds local time, so 18:30 at +01:00 becomes the instant 17:30 UTC.
    const auto local = sys_days(date) + hours(hour) + minutes(minute) + seconds(second) + fraction;
    return DateTime{local - offset, offset};
}

std::string DateTime::ToIso8601() const {
    const auto local = instant + utcOffset;
    // `floor` rounds towards the past, so the time of day is not negative before 1970 either: one
    // hour before the epoch is 23:00 on 31 December 1969.
    const auto days = floor<std::chrono::days>(local);
    const year_month_day date(days);
    const hh_mm_ss time(local - days);
    std::string text =
        fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:07}", static_cast<int>(date.year()),
                    static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), time.hours().count(),
                    time.minutes().count(), time.seconds().count(), time.subseconds().count() * 10);
    if (utcOffset == minutes(0))
        return text + "Z";
    // The sign is written separately, because -30 minutes has 0 whole hours and would lose it in
    // the division.
    const auto offset = std::abs(utcOffset.count());
    return text + fmt::format("{}{:02}:{:02}", utcOffset.count() < 0 ? '-' : '+', offset / 60, offset % 60);
}

year_month_day DateTime::Date() const {
    // The day as seen in the stored zone: 23:30 UTC at +01:00 falls on the next date.
    return year_month_day(floor<days>(instant + utcOffset));
}

hh_mm_ss<microseconds> DateTime::TimeOfDay() const {
    const auto local = instant + utcOffset;
    return hh_mm_ss<microseconds>(local - floor<days>(local));
}

} // namespace Engine
