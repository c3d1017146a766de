/*
 * Converts between dates and whole seconds, compares them with the present, and formats or parses
 * the results. Most of it works on a date's clock reading, the instant shifted by its own offset.
 * A separate part supplies the current UTC time: it uses the device clock while that stays within
 * a day of a stored reference, and otherwise asks a time service, blocking the caller.
 */
#include "app/services/time_utils.h"

#include "app/services/connectivity.h"
#include "platform/net/http.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace Tolbarrows::Utils {
namespace {

using namespace std::chrono;

constexpr std::int64_t secondsPerDay = 86400;

/// The date's clock reading, in microseconds since 1970.
microseconds ClockReading(const DateTime& date) {
    // Noon UTC with an offset of two hours reads as 14:00.
    return date.instant.time_since_epoch() + duration_cast<microseconds>(date.utcOffset);
}

} // namespace

std::int64_t TimeUtils::DateToSeconds(const DateTime& date) {
    return duration_cast<seconds>(ClockReading(date)).count();
}

DateTime TimeUtils::SecondsToDate(std::int64_t value) {
    return DateTime{DateTime::Instant(seconds(value)), {}};
}

std::int64_t TimeUtils::NowSeconds() {
    return DateToSeconds(Time::WallClock());
}

// The second of the date itself already counts as after; the overload for plain seconds excludes
// it.
bool TimeUtils::IsNowAfterDate(const DateTime& date) {
    return NowSeconds() >= DateToSeconds(date);
}

bool TimeUtils::IsNowAfterDate(std::int64_t value) {
    return value < NowSeconds();
}

bool TimeUtils::HasPassedThisTime(const DateTime& startDate, float value) {
    // The present is read in UTC here, so startDate must carry a UTC reading too. Fractions of a
    // second count.
    const auto end = ClockReading(startDate) + round<microseconds>(duration<double>(value));
    return ClockReading(Time::WallClock().ToUtc()) > end;
}

std::int64_t TimeUtils::TimeDiffInSeconds(const DateTime& first, const DateTime& second) {
    return std::llabs(DateToSeconds(first) - DateToSeconds(second));
}

int TimeUtils::GetToday() {
    const year_month_day date = Time::WallClock().Date();
    // Counts from 1: on 1 February 31 days have passed, which gives 32.
    return static_cast<int>((sys_days(date) - sys_days(date.year() / January / 1)).count()) + 1;
}

std::string TimeUtils::GetTimeToEndOfTheDay() {
    const std::int64_t now = NowSeconds();
    // The second modulo brings readings before 1970 into range, as % keeps the sign. At midnight a
    // whole day is left, never zero.
    const std::int64_t intoDay = ((now % secondsPerDay) + secondsPerDay) % secondsPerDay;
    return TimeLeftToString(secondsPerDay - intoDay);
}

// Shows at most two units and leaves a trailing space: 90061 gives "1d 1h ", 3661 gives "1h 1m "
// and 45 gives "45s ". Zero and negative values give an empty string.
std::string TimeUtils::TimeLeftToString(std::int64_t t) {
    const std::int64_t days = t / secondsPerDay;
    const std::int64_t hours = t % secondsPerDay / 3600;
    const std::int64_t minutes = t % 3600 / 60;
    const std::int64_t rest = t % 60;
    std::string text;
    if (t >= secondsPerDay)
        text += std::to_string(days) + "d ";
    if (hours >= 1)
        text += std::to_string(hours) + "h ";
    if (days < 1 && minutes >= 1)
        text += std::to_string(minutes) + "m ";
    if (days < 1 && hours < 1 && rest >= 1)
        text += std::to_string(rest) + "s ";
    return text;
}

std::string TimeUtils::TimeLeftToString(const DateTime& date) {
    return TimeLeftToString(DateToSeconds(date) - NowSeconds());
}

std::string TimeUtils::TimeLeftDigitalFormat(std::int64_t t) {
    const auto positive = [](std::int64_t value) { return value < 0 ? 0 : value; };
    // Hours do not wrap at a day, so 90061 gives 25:01:01.
    return Format("{0:D2}:{1:D2}:{2:D2}", positive(t / 3600), positive(t % 3600 / 60), positive(t % 60));
}

std::string TimeUtils::DaysLeft(std::int64_t t) {
    return std::to_string(t / secondsPerDay);
}

int TimeUtils::DaysLeftInt(std::int64_t t) {
    return static_cast<int>(t / secondsPerDay);
}

std::string TimeUtils::TimeLeftInMinutesToString(std::int64_t t, std::string_view format) {
    return Format(format, static_cast<int>(t / 60), static_cast<int>(t % 60));
}

// The length is tested first, which keeps the indexed reads within the text.
std::optional<DateTime> TimeUtils::ParseDateTime(std::string_view text) {
    // The pattern is exact: 20 characters, no fraction, no offset.
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != 'Z')
        return std::nullopt;
    return DateTime::ParseIso8601(text);
}

std::string TimeUtils::ParseDateToString(const DateTime& date) {
    const auto reading = sys_time<microseconds>(ClockReading(date));
    // Flooring, unlike truncation, gives the right day before 1970: one second before the epoch
    // falls on 1969-12-31 at 23:59:59.
    const year_month_day day{floor<days>(reading)};
    const hh_mm_ss time{floor<seconds>(reading - floor<days>(reading))};
    return Format("{0:D4}-{1:D2}-{2:D2}T{3:D2}:{4:D2}:{5:D2}Z", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()), time.hours().count(),
                  time.minutes().count(), time.seconds().count());
}

namespace TimeRequester {
namespace {

DateTime& ReferenceTime() {
    // Set on first use and kept for the whole run; GetOnlineTime overwrites it through the
    // returned reference.
    static DateTime reference = Time::WallClock().ToUtc();
    return reference;
}

} // namespace

DateTime GetCurrentTime() {
    const DateTime now = Time::WallClock().ToUtc();
    const double drift = (now - ReferenceTime()).count();
    if (drift > secondsPerDay || drift < -secondsPerDay)
        return GetOnlineTime();
    return now;
}

DateTime GetOnlineTime() {
    HttpRequest request;
    request.url = ConnectivitySettings::Current().timeServiceUrl;
    const Task<HttpResponse> reply = Http::Send(std::move(request));
    // This call is the one that blocks its caller: the reply reaches the main thread through its queue of calls.
    while (!reply.IsCompleted()) {
        // Without this the loop would wait for a reply that only this thread can deliver. Other
        // queued calls may run here too.
        Tasks::RunPosted();
        std::this_thread::sleep_for(milliseconds(1));
    }
    try {
        const HttpResponse response = reply.Result();
        if (response.IsSuccess())
            if (const std::optional<DateTime> answer = DateTime::ParseIso8601(Strings::Trim(response.body))) {
                ReferenceTime() = answer->ToUtc();
                Log::Info("Current Time: " + answer->ToIso8601());
                return answer->ToUtc();
            }
    } catch (...) {
        // No network, no address or no answer: the device's time will do.
    }
    return Time::WallClock().ToUtc();
}

} // namespace TimeRequester

} // namespace Tolbarrows::Utils
