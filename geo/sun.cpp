#include "geo/sun.h"

#include <libnova/julian_day.h>
#include <libnova/precession.h>
#include <libnova/sidereal_time.h>
#include <libnova/solar.h>
#include <libnova/transform.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "core/constants.h"

namespace velmoro {

namespace {

constexpr int MINUTES_PER_DAY = 24 * 60;
constexpr double SECONDS_PER_DAY = 86400;
constexpr double HOURS_TO_DEGREES = 15;    // the sky turns 15 degrees an hour
constexpr int SAMPLE_MINUTES = 10;         // the sun's place is taken this often and interpolated
constexpr double BISECTION_SECONDS = 0.5;  // how close a crossing is found

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    constexpr std::array<int, 12> DAYS{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : DAYS[month - 1];
}

const char* const MONTH_NAMES[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};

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

double dayStart(const CivilDate& date) {
    return julianDay({date, 0, 0});
}

constexpr int SAMPLES_PER_DAY = MINUTES_PER_DAY / SAMPLE_MINUTES + 1;
// The quick estimate of sin(altitude) differs from libnova's own by rounding alone, far below
// this; within it of a boundary, libnova decides.
constexpr double ESTIMATE_MARGIN = 1e-9;
// How fast the hour angle can turn, radians a minute: the sidereal day's 0.2507 degrees a minute
// less the sun's own eastward motion, rounded up.
constexpr double HOUR_ANGLE_RATE = 0.2507 * RADIANS_PER_DEGREE;
// How fast the declination can change, radians a minute: at most 0.4 degrees a day, rounded up.
constexpr double DECLINATION_RATE = 0.0003 * RADIANS_PER_DEGREE;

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
#ifdef _WIN32
    gmtime_s(&utc, &seconds);  // Windows' thread-safe gmtime, its arguments the other way round
#else
    gmtime_r(&seconds, &utc);
#endif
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

SunTable::SunTable(const CivilDate& date)
    : date_(date), startJulianDay_(dayStart(date)), samples_(SAMPLES_PER_DAY) {
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        const ln_equ_posn sun =
            sunOfDate(startJulianDay_ + i * SAMPLE_MINUTES / double(MINUTES_PER_DAY));
        samples_[i] = {sun.ra, sun.dec};
    }
    const std::size_t minutes = MINUTES_PER_DAY + 1;
    minuteSun_.resize(minutes);
    minuteSiderealHours_.resize(minutes);
    minuteSiderealRad_.resize(minutes);
    minuteRightAscensionRad_.resize(minutes);
    minuteSinDeclination_.resize(minutes);
    minuteCosDeclination_.resize(minutes);
    for (std::size_t minute = 0; minute < minutes; ++minute) {
        const double seconds = minute * 60.0;
        const SunAt sun = sunAt(seconds);
        minuteSun_[minute] = sun;
        minuteSiderealHours_[minute] =
            ln_get_mean_sidereal_time(startJulianDay_ + seconds / SECONDS_PER_DAY);
        minuteSiderealRad_[minute] =
            minuteSiderealHours_[minute] * HOURS_TO_DEGREES * RADIANS_PER_DEGREE;
        minuteRightAscensionRad_[minute] = sun.rightAscensionDeg * RADIANS_PER_DEGREE;
        minuteSinDeclination_[minute] = std::sin(sun.declinationDeg * RADIANS_PER_DEGREE);
        minuteCosDeclination_[minute] = std::cos(sun.declinationDeg * RADIANS_PER_DEGREE);
    }
}

SunTable::SunAt SunTable::sunAt(double seconds) const {
    const double at = seconds / (SAMPLE_MINUTES * 60.0);
    const std::size_t i = std::min(static_cast<std::size_t>(at), samples_.size() - 2);
    const double t = at - static_cast<double>(i);
    const double ra =
        std::remainder(samples_[i + 1].rightAscensionDeg - samples_[i].rightAscensionDeg, 360.0);
    return {samples_[i].rightAscensionDeg + t * ra,
            samples_[i].declinationDeg +
                t * (samples_[i + 1].declinationDeg - samples_[i].declinationDeg)};
}

double SunTable::altitudeDeg(GridPosition place, double seconds) const {
    const SunAt at = sunAt(seconds);
    ln_equ_posn sun{at.rightAscensionDeg, at.declinationDeg};
    ln_lnlat_posn observer{place.longitude, place.latitude};
    ln_hrz_posn horizon{};
    ln_get_hrz_from_equ(&sun, &observer, startJulianDay_ + seconds / SECONDS_PER_DAY, &horizon);
    return horizon.alt;
}

double SunTable::minuteAltitudeDeg(GridPosition place, int minute) const {
    // libnova's ln_get_hrz_from_equ is exactly this with the sidereal time it works out itself.
    ln_equ_posn sun{minuteSun_[minute].rightAscensionDeg, minuteSun_[minute].declinationDeg};
    ln_lnlat_posn observer{place.longitude, place.latitude};
    ln_hrz_posn horizon{};
    ln_get_hrz_from_equ_sidereal_time(&sun, &observer, minuteSiderealHours_[minute], &horizon);
    return horizon.alt;
}

std::vector<SunTable::Sky> SunTable::skyOver(GridPosition place) const {
    const auto skyAt = [](double altitude) {
        if (altitude > SUNRISE_ALTITUDE_DEG) {
            return Sky::Day;
        }
        if (altitude == SUNRISE_ALTITUDE_DEG) {
            return Sky::AtRise;
        }
        return altitude >= CIVIL_TWILIGHT_ALTITUDE_DEG ? Sky::Twilight : Sky::Night;
    };
    // The sine of the altitude, estimated in plain arithmetic, says the sky wherever it lies
    // clear of both boundaries; and as it changes no faster than the hour angle and declination
    // turn, it says so for as many minutes ahead as that distance allows.
    const double riseSine = std::sin(SUNRISE_ALTITUDE_DEG * RADIANS_PER_DEGREE);
    const double twilightSine = std::sin(CIVIL_TWILIGHT_ALTITUDE_DEG * RADIANS_PER_DEGREE);
    const double latitude = place.latitude * RADIANS_PER_DEGREE;
    const double longitude = place.longitude * RADIANS_PER_DEGREE;
    const double sinLatitude = std::sin(latitude);
    const double cosLatitude = std::fabs(std::cos(latitude));
    const double change = cosLatitude * HOUR_ANGLE_RATE + DECLINATION_RATE;
    std::vector<Sky> sky(MINUTES_PER_DAY + 1);
    int minute = 0;
    while (minute <= MINUTES_PER_DAY) {
        const double hourAngle =
            minuteSiderealRad_[minute] + longitude - minuteRightAscensionRad_[minute];
        const double sine = sinLatitude * minuteSinDeclination_[minute] +
                            cosLatitude * minuteCosDeclination_[minute] * std::cos(hourAngle);
        const double clearance =
            std::min(std::fabs(sine - riseSine), std::fabs(sine - twilightSine)) - ESTIMATE_MARGIN;
        if (clearance <= 0) {
            sky[minute] = skyAt(minuteAltitudeDeg(place, minute));
            ++minute;
            continue;
        }
        const Sky here = sine > riseSine       ? Sky::Day
                         : sine > twilightSine ? Sky::Twilight
                                               : Sky::Night;
        const double ahead = std::floor(clearance / change);
        const int last = static_cast<int>(std::min<double>(MINUTES_PER_DAY, minute + ahead));
        std::fill(sky.begin() + minute, sky.begin() + last + 1, here);
        minute = last + 1;
    }
    return sky;
}

SunDay SunTable::day(GridPosition place) const {
    const std::vector<Sky> sky = skyOver(place);
    const auto risen = [](Sky s) { return s == Sky::Day || s == Sky::AtRise; };
    // The moment in (from, to) where the altitude crosses the rise altitude, found by halving.
    const auto crossing = [&](double from, double to) {
        const bool rising = altitudeDeg(place, from) < SUNRISE_ALTITUDE_DEG;
        while (to - from > BISECTION_SECONDS) {
            const double middle = (from + to) / 2;
            if ((altitudeDeg(place, middle) < SUNRISE_ALTITUDE_DEG) == rising) {
                from = middle;
            } else {
                to = middle;
            }
        }
        return (from + to) / 2;
    };
    SunDay day;
    bool everAbove = false;
    bool everBelow = false;
    for (int minute = 1; minute <= MINUTES_PER_DAY; ++minute) {
        const bool was = risen(sky[minute - 1]);
        const bool is = risen(sky[minute]);
        everAbove = everAbove || is || was;
        everBelow = everBelow || !is || !was;
        const double seconds = minute * 60.0;
        if (!was && is && !day.riseSeconds) {
            day.riseSeconds = crossing(seconds - 60, seconds);
        } else if (was && !is && !day.setSeconds) {
            day.setSeconds = crossing(seconds - 60, seconds);
        }
    }
    if (!everBelow) {
        day.kind = SunDay::Kind::PolarDay;
    } else if (!everAbove) {
        day.kind = SunDay::Kind::PolarNight;
    }
    return day;
}

std::vector<MinuteSpan> SunTable::greyline(GridPosition a, GridPosition b) const {
    const std::vector<Sky> skyA = skyOver(a);
    const std::vector<Sky> skyB = skyOver(b);
    const auto inGreyline = [](Sky s) { return s == Sky::AtRise || s == Sky::Twilight; };
    std::vector<MinuteSpan> spans;
    for (int minute = 0; minute < MINUTES_PER_DAY; ++minute) {
        if (!inGreyline(skyA[minute]) || !inGreyline(skyB[minute])) {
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

GridPosition SunTable::overhead(int minute) const {
    const int at = std::clamp(minute, 0, MINUTES_PER_DAY);
    const SunAt sun = minuteSun_[at];
    const double julian = startJulianDay_ + at * 60.0 / SECONDS_PER_DAY;
    // Overhead where the local sidereal time equals the sun's right ascension.
    const double greenwich = ln_get_apparent_sidereal_time(julian) * HOURS_TO_DEGREES;
    return {sun.declinationDeg, std::remainder(sun.rightAscensionDeg - greenwich, 360.0)};
}

SunDay sunDay(GridPosition place, const CivilDate& date) {
    return SunTable(date).day(place);
}

std::vector<MinuteSpan> greylineSpans(GridPosition a, GridPosition b, const CivilDate& date) {
    return SunTable(date).greyline(a, b);
}

}  // namespace velmoro
