#pragma once

#include "prelude.h"

#include <cstdint>

namespace Tolbarrows::Utils {

/// Wall-clock helpers for countdowns. Seconds count from 1970-01-01 00:00:00 of a date's own clock reading, so a local
/// date gives local seconds: compare only seconds of the same zone.
namespace TimeUtils {

std::int64_t DateToSeconds(const DateTime& date);
/// A date in UTC.
DateTime SecondsToDate(std::int64_t seconds);
/// Local.
std::int64_t NowSeconds();
/// Now or later, to the second.
bool IsNowAfterDate(const DateTime& date);
/// Strictly later.
bool IsNowAfterDate(std::int64_t seconds);
/// Compares the UTC clock now with the start's clock reading.
bool HasPassedThisTime(const DateTime& startDate, float seconds);
std::int64_t TimeDiffInSeconds(const DateTime& first, const DateTime& second);
/// The local day of the year, 1 to 366.
int GetToday();
/// Until the next local midnight, as `TimeLeftToString` writes it.
std::string GetTimeToEndOfTheDay();
/// At most the two largest units, each followed by a blank: "1d 23h ", "1m 1s ". Empty for zero or less.
std::string TimeLeftToString(std::int64_t seconds);
std::string TimeLeftToString(const DateTime& date);
/// "27:46:40"; hours go past 24.
std::string TimeLeftDigitalFormat(std::int64_t seconds);
std::string DaysLeft(std::int64_t seconds);
int DaysLeftInt(std::int64_t seconds);
/// Fills {0} with the minutes and {1} with the seconds.
std::string TimeLeftInMinutesToString(std::int64_t seconds, std::string_view format);
/// Exactly "yyyy-MM-ddTHH:mm:ssZ", read as UTC.
std::optional<DateTime> ParseDateTime(std::string_view text);
/// The clock reading as it stands, written with a "Z" whatever the zone.
std::string ParseDateToString(const DateTime& date);

} // namespace TimeUtils

/// The current UTC time, checked against an online time service while the device clock is more than a day from the
/// last time it trusted.
namespace TimeRequester {

DateTime GetCurrentTime();
/// Blocks for the request. Any failure answers the device's time and keeps the reference.
DateTime GetOnlineTime();

} // namespace TimeRequester

} // namespace Tolbarrows::Utils
