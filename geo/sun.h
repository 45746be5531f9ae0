// The sun seen from places on the Earth: sunrise, sunset, twilight and the subsolar point, with
// the sun's position from libnova (VSOP87).
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "geo/grid.h"

namespace velmoro {

inline constexpr double SUNRISE_ALTITUDE_DEG =
    -0.833;  ///< sun's centre at rise: refraction and disc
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

/// The stretches of a UTC date, in whole minutes after midnight, in which both places lie in the
/// greyline: the sun between 6 and 0.833 degrees below each one's horizon.
struct MinuteSpan {
    int first;  ///< the first minute in it
    int last;   ///< the last minute in it
};

/// What the sun does over one UTC date, worked out once and then asked about any number of places:
/// its position every ten minutes (interpolated between) and the sidereal time of every minute.
/// Building one costs about as much as a few hundred places' answers; each answer after that is
/// the same, to the bit, as working the date out afresh for it.
class SunTable {
public:
    explicit SunTable(const CivilDate& date);

    const CivilDate& date() const { return date_; }
    /// Sunrise and sunset at a place on the table's date.
    SunDay day(GridPosition place) const;
    /// The minutes of the table's date in which both places lie in the greyline.
    std::vector<MinuteSpan> greyline(GridPosition a, GridPosition b) const;
    /// Where the sun stands overhead at a minute of the date, 0 to 1440.
    GridPosition overhead(int minute) const;

    /// The sun's altitude at a place, `seconds` after the date's midnight UTC, degrees.
    double altitudeDeg(GridPosition place, double seconds) const;

private:
    /// Where the sun stands against a place's horizon at each minute of the date.
    enum class Sky : unsigned char {
        Day,       ///< above the rise altitude
        AtRise,    ///< exactly at it: risen, and in the greyline
        Twilight,  ///< below it, down to the end of civil twilight
        Night,     ///< below civil twilight
    };
    struct SunAt {
        double rightAscensionDeg;
        double declinationDeg;
    };
    SunAt sunAt(double seconds) const;
    double minuteAltitudeDeg(GridPosition place, int minute) const;
    std::vector<Sky> skyOver(GridPosition place) const;

    CivilDate date_;
    double startJulianDay_;
    std::vector<SunAt> samples_;               ///< every SAMPLE_MINUTES, from midnight to midnight
    std::vector<SunAt> minuteSun_;             ///< interpolated, every minute
    std::vector<double> minuteSiderealHours_;  ///< mean sidereal time at Greenwich, every minute
    std::vector<double> minuteSiderealRad_;    ///< the same in radians, for the quick estimate
    std::vector<double> minuteRightAscensionRad_;
    std::vector<double> minuteSinDeclination_;
    std::vector<double> minuteCosDeclination_;
};

/// One place's sunrise and sunset, with a table of its own; a table serves many places faster.
SunDay sunDay(GridPosition place, const CivilDate& date);
/// One pair's greyline minutes, with a table of its own.
std::vector<MinuteSpan> greylineSpans(GridPosition a, GridPosition b, const CivilDate& date);

}  // namespace velmoro
