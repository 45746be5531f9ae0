// The columns velmoro-path prints: whole figures, fixed decimals and the times of the sun.
#pragma once

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "core/calculation_run.h"
#include "core/text.h"
#include "geo/sun.h"

namespace velmoro::cli {

// The first three are inline: the batch writes them for every record.

/// `value` with exactly `decimals` decimals, as to_chars writes it.
inline void appendFixed(std::string& out, double value, int decimals) {
    char digits[400];  // a sign and the up to 309 digits of the largest double, and decimals
    const auto end =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals)
            .ptr;
    out.append(digits, end);
}

/// A whole number.
inline void appendWhole(std::string& out, long value) {
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

/// A whole number of the window's figures, or "??????" where the arithmetic gave none.
inline void appendFigure(std::string& out, double wholeNumber) {
    constexpr double EXACT_WHOLE_LIMIT = 1e15;  // whole numbers below it fit a long exactly
    if (std::fabs(wholeNumber) < EXACT_WHOLE_LIMIT) {
        appendWhole(out, static_cast<long>(wholeNumber));
    } else if (std::isfinite(wholeNumber)) {
        appendFixed(out, wholeNumber, 0);
    } else {
        appendUtf8(out, INVALID_RESULT);
    }
}

/// Minutes of the day as HH:MM.
void appendClock(std::string& out, int minutes);

/// Sunrise and sunset of one place, two columns: HH:MM, "--:--" for a crossing on another day,
/// or "polar day" and "polar night" twice.
void appendSunDay(std::string& out, const SunDay& day);

}  // namespace velmoro::cli
