// The sun seen from places on the Earth: sunrise, sunset, twilight and the subsolar point, with
// the sun's position from libnova (VSOP87).
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "geo/grid.h"

namespace velmoro {

inline constexpr double SUNRISE_ALTITUDE_DEG = -0.833;  ///< sun's centre at rise: refraction and disc
inline constexpr double CIVIL_TWILIGHT_ALTITUDE_DEG = -6;  ///< the end of civil twilight

/// A day of the calendar, UTC.
struct CivilDate {
    int year;
    int month;  ///< 1 to 12
    int day;    ///< 1 to the month's last
};

/// A moment, UTC.
struct UtcTime {
    CivilDate date;
    int hour;
    int minute;
};

/// The date a text such as 2026-03-20 names, or why it names none ("month 13 is not 1 to 12").
std::optional<CivilDate> readDate(const std::string& text, std::string& problem);
/// The moment a text such as 2026-03-20T06:00Z names, or why it names none.
std::optional<UtcTime> readUtcTime(const std::string& text, std::string& problem);

/// The moment a POSIX time stands for, to the minute.
UtcTime utcTimeOf(std::time_t seconds);

/// The Julian day of a moment.
double julianDay(const UtcTime& time);

/// The sun's altitude above the horizon at a place and moment, degrees.
double sunAltitudeDeg(GridPosition place, double julianDay);

/// Where the sun stands overhead at a moment.
GridPosition subsolarPoint(double julianDay);

/// Sunrise and sunset at a place on a UTC date: the moments the sun's centre crosses 0.833 degrees
/// below the horizon, in seconds after midnight UTC. A day the sun never crosses it is a polar day
/// (always above) or a polar night (always below); on other days either crossing may fall outside
/// the date and is then missing.
struct SunDay {
    enum class Kind { RisesOrSets, PolarDay, PolarNight };
    Kind kind = Kind::RisesOrSets;
    std::optional<double> riseSeconds;
    std::optional<double> setSeconds;
};
SunDay sunDay(GridPosition place, const CivilDate& date);

/// The stretches of a UTC date, in whole minutes after midnight, in which both places lie in the
/// greyline: the sun between 6 and 0.833 degrees below each one's horizon.
struct MinuteSpan {
    int first;  ///< the first minute in it
    int last;   ///< the last minute in it
};
std::vector<MinuteSpan> greylineSpans(GridPosition a, GridPosition b, const CivilDate& date);

}  // namespace velmoro
