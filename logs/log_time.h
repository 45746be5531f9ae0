// Dates and times as logs write them, read into one UTC moment and written back: ADIF's QSO_DATE
// (YYYYMMDD) and TIME_ON (HHMM or HHMMSS), EDI's dates and times, and the moments a person types
// ("2026-05-02T14:00Z"). Pure functions, the Gregorian calendar, no time zones but UTC.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmoro::logs {

/// A moment in UTC: seconds since 1970-01-01T00:00Z, earlier moments negative.
using UtcSeconds = std::int64_t;

/// Days from 1970-01-01 to a day of the Gregorian calendar, earlier days negative; nothing for a
/// day that does not exist (month 13, 2026-02-29).
std::optional<std::int64_t> daysSinceEpoch(int year, int month, int day);

/// The first moment of a day written YYYYMMDD (eight digits, years 0000 to 9999); nothing for
/// any other text or a day that does not exist.
std::optional<UtcSeconds> readDate(std::string_view yyyymmdd);

/// Seconds into the day of a time written HHMM or HHMMSS (digits only, 0000 to 235959); nothing
/// for any other text.
std::optional<std::int64_t> readTimeOfDay(std::string_view hhmmss);

/// A date and a time read together: the moment, or which of the two cannot be read.
struct DateTime {
    enum class Problem : std::uint8_t {
        None,
        BadDate,  ///< the date is no YYYYMMDD of a day that exists
        BadTime,  ///< the time is no HHMM or HHMMSS
    };
    std::optional<UtcSeconds> moment;  ///< set exactly when `problem` is None
    Problem problem = Problem::None;
};

/// The moment of a date YYYYMMDD and a time HHMM or HHMMSS; the date is judged first.
DateTime readDateTime(std::string_view yyyymmdd, std::string_view hhmmss);

/// A moment written "2026-05-02T14:00Z" or "2026-05-02T14:00:30Z" (T and Z in either case);
/// nothing for anything else or a date or time that does not exist.
std::optional<UtcSeconds> readIsoMoment(std::string_view text);

/// The year that ends in `twoDigits` (0 to 99) nearest to `year`; of two as near, the one in
/// `year`'s own century. A date written YYMMDD takes its century so from a year known otherwise.
int yearNear(int twoDigits, int year);

/// YYYYMMDD of the day a moment falls on.
std::string dateText(UtcSeconds moment);

/// HHMM of a moment, the seconds dropped.
std::string timeText(UtcSeconds moment);

}  // namespace velmoro::logs
