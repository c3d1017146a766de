#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

/// A length of time, counted in seconds: `TimeSpan(1.5)`.
using TimeSpan = std::chrono::duration<double>;

/// A moment on the wall clock and the zone it is seen from. Comparisons look at the moment alone.
struct DateTime {
    using Instant = std::chrono::sys_time<std::chrono::microseconds>;

    Instant instant{};
    std::chrono::minutes utcOffset{};

    /// Reads "2026-03-01", "2026-03-01T18:30:00", with an optional fraction and "Z" or "+01:00". No zone means UTC.
    static std::optional<DateTime> ParseIso8601(std::string_view text);
    /// Writes "2026-03-01T18:30:00.0000000Z", or with the offset in place of "Z".
    std::string ToIso8601() const;

    DateTime ToUtc() const { return {instant, {}}; }
    std::chrono::year_month_day Date() const;
    std::chrono::hh_mm_ss<std::chrono::microseconds> TimeOfDay() const;

    DateTime operator+(TimeSpan span) const {
        return {instant + std::chrono::round<std::chrono::microseconds>(span), utcOffset};
    }
    TimeSpan operator-(const DateTime& other) const { return instant - other.instant; }
    bool operator==(const DateTime& other) const { return instant == other.instant; }
    auto operator<=>(const DateTime& other) const { return instant <=> other.instant; }
};

} // namespace Engine
