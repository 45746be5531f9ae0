#include "geo/sun.h"

#include <libnova/julian_day.h>
#include <libnova/precession.h>
#include <libnova/solar.h>
#include <libnova/sidereal_time.h>
#include <libnova/transform.h>

#include <array>
#include <charconv>
#include <cmath>

namespace velmoro {

namespace {

constexpr int MINUTES_PER_DAY = 24 * 60;
constexpr double SECONDS_PER_DAY = 86400;
constexpr double HOURS_TO_DEGREES = 15;   // the sky turns 15 degrees an hour
constexpr int SAMPLE_MINUTES = 10;        // the sun's place is taken this often and interpolated
constexpr double BISECTION_SECONDS = 0.5;  // how close a crossing is found

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    constexpr std::array<int, 12> DAYS{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : DAYS[month - 1];
}

const char* const MONTH_NAMES[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

/// Digits at a place in a text, or nothing.
std::optional<int> number(const std::string& text, std::size_t start, std::size_t length) {
    int value = 0;
    const char* first = text.data() + start;
    const auto [end, error] = std::from_chars(first, first + length, value);
    if (error != std::errc() || end != first + length || first[0] == '-' || first[0] == '+') {
        return std::nullopt;
    }
    return value;
}

/// The sun's right ascension and declination at a moment, for the equinox of that date. libnova
/// gives them for the equinox of J2000; left there, sunrise and sunset in 2026 come out about a
/// minute and a half early, the precession of the 26 years between.
ln_equ_posn sunOfDate(double julianDay) {
    ln_equ_posn j2000{};
    ln_get_solar_equ_coords(julianDay, &j2000);
    ln_equ_posn ofDate{};
    ln_get_equ_prec2(&j2000, JD2000, julianDay, &ofDate);
    return ofDate;
}

/// The sun's right ascension and declination over one day, every SAMPLE_MINUTES, interpolated.
class SunOverDay {
public:
    explicit SunOverDay(double startJulianDay) : start_(startJulianDay) {
        for (std::size_t i = 0; i < samples_.size(); ++i) {
            samples_[i] = sunOfDate(start_ + i * SAMPLE_MINUTES / double(MINUTES_PER_DAY));
        }
    }

    /// The sun's altitude at a place, `seconds` after the day's start.
    double altitude(GridPosition place, double seconds) const {
        const double at = seconds / (SAMPLE_MINUTES * 60.0);
        const std::size_t i = std::min(static_cast<std::size_t>(at), samples_.size() - 2);
        const double t = at - static_cast<double>(i);
        ln_equ_posn sun{};
        double ra = samples_[i + 1].ra - samples_[i].ra;
        ra = std::remainder(ra, 360.0);
        sun.ra = samples_[i].ra + t * ra;
        sun.dec = samples_[i].dec + t * (samples_[i + 1].dec - samples_[i].dec);
        ln_lnlat_posn observer{place.longitude, place.latitude};
        ln_hrz_posn horizon{};
        ln_get_hrz_from_equ(&sun, &observer, start_ + seconds / SECONDS_PER_DAY, &horizon);
        return horizon.alt;
    }

private:
    double start_;
    std::array<ln_equ_posn, MINUTES_PER_DAY / SAMPLE_MINUTES + 1> samples_{};
};

double dayStart(const CivilDate& date) {
    return julianDay({date, 0, 0});
}

/// The moment in (from, to) where the altitude crosses `level`, found by halving.
double crossing(const SunOverDay& sun, GridPosition place, double from, double to, double level) {
    const bool rising = sun.altitude(place, from) < level;
    while (to - from > BISECTION_SECONDS) {
        const double middle = (from + to) / 2;
        if ((sun.altitude(place, middle) < level) == rising) {
            from = middle;
        } else {
            to = middle;
        }
    }
    return (from + to) / 2;
}

}  // namespace

std::optional<CivilDate> readDate(const std::string& text, std::string& problem) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        problem = "not a date of the form YYYY-MM-DD";
        return std::nullopt;
    }
    const auto year = number(text, 0, 4);
    const auto month = number(text, 5, 2);
    const auto day = number(text, 8, 2);
    if (!year) {
        problem = "the year '" + text.substr(0, 4) + "' is not four digits";
        return std::nullopt;
    }
    if (!month || *month < 1 || *month > 12) {
        problem = "month '" + text.substr(5, 2) + "' is not 01 to 12";
        return std::nullopt;
    }
    if (!day || *day < 1 || *day > daysInMonth(*year, *month)) {
        problem = "day '" + text.substr(8, 2) + "' is not in " + MONTH_NAMES[*month - 1] + " " +
                  std::to_string(*year) + ", which has " +
                  std::to_string(daysInMonth(*year, *month)) + " days";
        return std::nullopt;
    }
    return CivilDate{*year, *month, *day};
}

std::optional<UtcTime> readUtcTime(const std::string& text, std::string& problem) {
    if (text.size() != 17 || text[10] != 'T' || text[13] != ':' || text[16] != 'Z') {
        problem = "not a time of the form YYYY-MM-DDTHH:MMZ";
        return std::nullopt;
    }
    const auto date = readDate(text.substr(0, 10), problem);
    if (!date) {
        return std::nullopt;
    }
    const auto hour = number(text, 11, 2);
    const auto minute = number(text, 14, 2);
    if (!hour || *hour > 23) {
        problem = "hour '" + text.substr(11, 2) + "' is not 00 to 23";
        return std::nullopt;
    }
    if (!minute || *minute > 59) {
        problem = "minute '" + text.substr(14, 2) + "' is not 00 to 59";
        return std::nullopt;
    }
    return UtcTime{*date, *hour, *minute};
}

UtcTime utcTimeOf(std::time_t seconds) {
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    return {{utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday}, utc.tm_hour, utc.tm_min};
}

double julianDay(const UtcTime& time) {
    ln_date date{time.date.year, time.date.month, time.date.day, time.hour, time.minute, 0.0};
    return ln_get_julian_day(&date);
}

double sunAltitudeDeg(GridPosition place, double julianDay) {
    ln_equ_posn sun = sunOfDate(julianDay);
    ln_lnlat_posn observer{place.longitude, place.latitude};
    ln_hrz_posn horizon{};
    ln_get_hrz_from_equ(&sun, &observer, julianDay, &horizon);
    return horizon.alt;
}

GridPosition subsolarPoint(double julianDay) {
    const ln_equ_posn sun = sunOfDate(julianDay);
    // Overhead where the local sidereal time equals the sun's right ascension.
    const double greenwich = ln_get_apparent_sidereal_time(julianDay) * HOURS_TO_DEGREES;
    return {sun.dec, std::remainder(sun.ra - greenwich, 360.0)};
}

SunDay sunDay(GridPosition place, const CivilDate& date) {
    const SunOverDay sun(dayStart(date));
    SunDay day;
    bool everAbove = false;
    bool everBelow = false;
    double previous = sun.altitude(place, 0);
    for (int minute = 1; minute <= MINUTES_PER_DAY; ++minute) {
        const double seconds = minute * 60.0;
        const double altitude = sun.altitude(place, seconds);
        everAbove = everAbove || altitude >= SUNRISE_ALTITUDE_DEG || previous >= SUNRISE_ALTITUDE_DEG;
        everBelow = everBelow || altitude < SUNRISE_ALTITUDE_DEG || previous < SUNRISE_ALTITUDE_DEG;
        if (previous < SUNRISE_ALTITUDE_DEG && altitude >= SUNRISE_ALTITUDE_DEG && !day.riseSeconds) {
            day.riseSeconds = crossing(sun, place, seconds - 60, seconds, SUNRISE_ALTITUDE_DEG);
        } else if (previous >= SUNRISE_ALTITUDE_DEG && altitude < SUNRISE_ALTITUDE_DEG &&
                   !day.setSeconds) {
            day.setSeconds = crossing(sun, place, seconds - 60, seconds, SUNRISE_ALTITUDE_DEG);
        }
        previous = altitude;
    }
    if (!everBelow) {
        day.kind = SunDay::Kind::PolarDay;
    } else if (!everAbove) {
        day.kind = SunDay::Kind::PolarNight;
    }
    return day;
}

std::vector<MinuteSpan> greylineSpans(GridPosition a, GridPosition b, const CivilDate& date) {
    const SunOverDay sun(dayStart(date));
    const auto inGreyline = [&](GridPosition place, double seconds) {
        const double altitude = sun.altitude(place, seconds);
        return altitude >= CIVIL_TWILIGHT_ALTITUDE_DEG && altitude <= SUNRISE_ALTITUDE_DEG;
    };
    std::vector<MinuteSpan> spans;
    for (int minute = 0; minute < MINUTES_PER_DAY; ++minute) {
        const double seconds = minute * 60.0;
        if (!inGreyline(a, seconds) || !inGreyline(b, seconds)) {
            continue;
        }
        if (!spans.empty() && spans.back().last == minute - 1) {
            spans.back().last = minute;
        } else {
            spans.push_back({minute, minute});
        }
    }
    return spans;
}

}  // namespace velmoro
