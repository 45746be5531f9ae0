#include "cli/path/columns.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/calculation_run.h"
#include "core/text.h"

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
    appendClock(out, std::min(static_cast<int>(std::lround(*seconds / 60)), LAST_MINUTE_OF_DAY));
}

}  // namespace

void appendFixed(std::string& out, double value, int decimals) {
    char digits[400];  // a sign and the up to 309 digits of the largest double, and decimals
    const auto end =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals)
            .ptr;
    out.append(digits, end);
}

void appendWhole(std::string& out, long value) {
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

/// A whole number of the window's figures, or "??????" where the arithmetic gave none.
void appendFigure(std::string& out, double wholeNumber) {
    constexpr double EXACT_WHOLE_LIMIT = 1e15;  // whole numbers below it fit a long exactly
    if (std::fabs(wholeNumber) < EXACT_WHOLE_LIMIT) {
        appendWhole(out, static_cast<long>(wholeNumber));
    } else if (std::isfinite(wholeNumber)) {
        appendFixed(out, wholeNumber, 0);
    } else {
        appendUtf8(out, INVALID_RESULT);
    }
}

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
