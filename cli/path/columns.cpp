/*
 * Formats the sun's times for the result columns. A moment given in seconds becomes HH:MM. A sun
 * day becomes two tab-separated columns of rise and set, or the same polar word twice.
 */
#include "cli/path/columns.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace velmoro::cli {

namespace {

constexpr int MINUTES_PER_HOUR = 60;
constexpr int LAST_MINUTE_OF_DAY = 24 * 60 - 1;

/// A moment of the day as HH:MM, to the nearest minute; "--:--" when it falls on another day.
void appendEvent(std::string& out, const std::optional<double>& seconds) {
    if (!seconds) {
        out += "--:--";
        return;
    }
    // Rounds to the nearest minute and caps at 23:59. For example, 86370 seconds is 1439.5
    // minutes, which rounds to 1440 and prints 23:59 rather than 24:00.
    appendClock(out, std::min(static_cast<int>(std::lround(*seconds / 60)), LAST_MINUTE_OF_DAY));
}

}  // namespace

void appendClock(std::string& out, int minutes) {
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02d:%02d", minutes / MINUTES_PER_HOUR,
                  minutes % MINUTES_PER_HOUR);
    out += clock;
}

void appendSunDay(std::string& out, const SunDay& day) {
    switch (day.kind) {
        case SunDay::Kind::PolarDay:
            out += "polar day\tpolar day";
            return;
        case SunDay::Kind::PolarNight:
            out += "polar night\tpolar night";
            return;
        case SunDay::Kind::RisesOrSets:
            appendEvent(out, day.riseSeconds);
            out += '\t';
            appendEvent(out, day.setSeconds);
            return;
    }
}

}  // namespace velmoro::cli
