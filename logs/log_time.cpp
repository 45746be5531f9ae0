/*
 * Reads log dates (YYYYMMDD) and times (HHMM or HHMMSS) into seconds since 1970-01-01T00:00Z,
 * using std::chrono's Gregorian calendar, and writes moments back as text. readDateTime joins
 * readDate and readTimeOfDay and judges the date first. readIsoMoment rebuilds its text into those
 * two parts and hands them to readDateTime, so every range check lives in one place. dateText and
 * timeText go the other way, and both keep moments before 1970 on the right day.
 */
#include "logs/log_time.h"

#include <chrono>

#include "logs/log_text.h"

namespace velmoro::logs {

namespace {

constexpr std::int64_t SECONDS_PER_MINUTE = 60;
constexpr std::int64_t SECONDS_PER_HOUR = 60 * SECONDS_PER_MINUTE;
constexpr std::int64_t SECONDS_PER_DAY = 24 * SECONDS_PER_HOUR;
constexpr int HOURS_PER_DAY = 24;
constexpr int MINUTES_PER_HOUR = 60;
constexpr int SECONDS_PER_MINUTE_TEXT = 60;  // 60 seconds would be a leap second: no log has one
constexpr std::size_t DATE_DIGITS = 8;       // YYYYMMDD

/// The value of the digits at `at`, all of them digits.
int digitsAt(std::string_view text, std::size_t at, std::size_t count) {
    // The caller has checked that the count of bytes from `at` are digits; they are at most four,
    // so the value fits an int.
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

/// A number with leading zeros up to `digits`.
std::string padded(long value, std::size_t digits) {
    std::string text = std::to_string(value);
    // Zeros are added only when the number is shorter, so padded(7, 2) gives "07" and a longer
    // number stays as it is.
    text.insert(0, text.size() < digits ? digits - text.size() : 0, '0');
    return text;
}

}  // namespace

std::optional<std::int64_t> daysSinceEpoch(int year, int month, int day) {
    // Checked before the casts to unsigned below, which would wrap a negative value.
    if (month < 1 || day < 1) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year{year},
                                           std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    // ok() rejects month 13 and a day past its month's end, such as 2026-02-29 in a year that is
    // not a leap year.
    if (!date.ok()) {
        return std::nullopt;
    }
    // sys_days counts from 1970-01-01, so 1970-01-02 gives 1 and 1969-12-31 gives -1.
    return std::chrono::sys_days{date}.time_since_epoch().count();
}

std::optional<UtcSeconds> readDate(std::string_view yyyymmdd) {
    if (yyyymmdd.size() != DATE_DIGITS || !logtext::allDigits(yyyymmdd)) {
        return std::nullopt;
    }
    const auto days = daysSinceEpoch(digitsAt(yyyymmdd, 0, 4), digitsAt(yyyymmdd, 4, 2),
                                     digitsAt(yyyymmdd, 6, 2));
    if (!days) {
        return std::nullopt;
    }
    return *days * SECONDS_PER_DAY;
}

std::optional<std::int64_t> readTimeOfDay(std::string_view hhmmss) {
    if ((hhmmss.size() != 4 && hhmmss.size() != 6) || !logtext::allDigits(hhmmss)) {
        return std::nullopt;
    }
    const int hours = digitsAt(hhmmss, 0, 2);
    const int minutes = digitsAt(hhmmss, 2, 2);
    // HHMM has no seconds, so they count as zero.
    const int seconds = hhmmss.size() == 6 ? digitsAt(hhmmss, 4, 2) : 0;
    // Upper bounds only, since the digits cannot be negative: "2400" and "1260" both fail here.
    if (hours >= HOURS_PER_DAY || minutes >= MINUTES_PER_HOUR ||
        seconds >= SECONDS_PER_MINUTE_TEXT) {
        return std::nullopt;
    }
    // For example, "143015" gives 14 × 3600 + 15 × 60 + 15 = 51315.
    return hours * SECONDS_PER_HOUR + minutes * SECONDS_PER_MINUTE + seconds;
}

DateTime readDateTime(std::string_view yyyymmdd, std::string_view hhmmss) {
    DateTime result;
    const auto day = readDate(yyyymmdd);
    if (!day) {
        result.problem = DateTime::Problem::BadDate;
        return result;
    }
    const auto time = readTimeOfDay(hhmmss);
    if (!time) {
        result.problem = DateTime::Problem::BadTime;
        return result;
    }
    result.moment = *day + *time;
    return result;
}

std::optional<UtcSeconds> readIsoMoment(std::string_view text) {
    // 2026-05-02T14:00Z or 2026-05-02T14:00:30Z
    constexpr std::size_t SHORT_LENGTH = 17;
    constexpr std::size_t LONG_LENGTH = 20;
    if (text.size() != SHORT_LENGTH && text.size() != LONG_LENGTH) {
        return std::nullopt;
    }
    const bool withSeconds = text.size() == LONG_LENGTH;
    // Fixed offsets: '-' at 4 and 7, 'T' at 10, ':' at 13 and, in the long form only, at 16, and
    // 'Z' last.
    if (text[4] != '-' || text[7] != '-' || logtext::upper(text[10]) != 'T' || text[13] != ':' ||
        (withSeconds && text[16] != ':') || logtext::upper(text.back()) != 'Z') {
        return std::nullopt;
    }
    // "2026-05-02T14:00:30Z" becomes "20260502" and "140030"; non-digits or an impossible day
    // leave the moment empty.
    std::string date(text.substr(0, 4));
    date += text.substr(5, 2);
    date += text.substr(8, 2);
    std::string time(text.substr(11, 2));
    time += text.substr(14, 2);
    if (withSeconds) {
        time += text.substr(17, 2);
    }
    return readDateTime(date, time).moment;
}

int yearNear(int twoDigits, int year) {
    constexpr int YEARS_PER_CENTURY = 100;
    constexpr int HALF_CENTURY = 50;
    // For 99 near 2001 this gives 2099, more than 50 past, so the result is 1999; for 50 near
    // 2000, 2050 is exactly 50 away and stays.
    int near = year - year % YEARS_PER_CENTURY + twoDigits;
    if (near - year > HALF_CENTURY) {
        near -= YEARS_PER_CENTURY;
    } else if (year - near > HALF_CENTURY) {
        near += YEARS_PER_CENTURY;
    }
    return near;
}

std::string dateText(UtcSeconds moment) {
    const std::chrono::sys_seconds since{std::chrono::seconds{moment}};
    // Flooring rather than truncating puts a moment of -1 on 19691231, not on 19700101.
    const std::chrono::year_month_day date{std::chrono::floor<std::chrono::days>(since)};
    return padded(static_cast<int>(date.year()), 4) +
           padded(static_cast<unsigned>(date.month()), 2) +
           padded(static_cast<unsigned>(date.day()), 2);
}

std::string timeText(UtcSeconds moment) {
    // The second modulo lifts a negative remainder, so -60 gives 86340 seconds into the day,
    // written "2359".
    const std::int64_t intoDay = ((moment % SECONDS_PER_DAY) + SECONDS_PER_DAY) % SECONDS_PER_DAY;
    return padded(static_cast<long>(intoDay / SECONDS_PER_HOUR), 2) +
           padded(static_cast<long>(intoDay % SECONDS_PER_HOUR / SECONDS_PER_MINUTE), 2);
}

}  // namespace velmoro::logs
