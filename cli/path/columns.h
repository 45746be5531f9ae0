// The columns velmoro-path prints: whole figures, fixed decimals and the times of the sun.
#pragma once

#include <optional>
#include <string>

#include "geo/sun.h"

namespace velmoro::cli {

/// `value` with exactly `decimals` decimals, as to_chars writes it.
void appendFixed(std::string& out, double value, int decimals);

/// A whole number.
void appendWhole(std::string& out, long value);

/// A whole number of the window's figures, or "??????" where the arithmetic gave none.
void appendFigure(std::string& out, double wholeNumber);

/// Minutes of the day as HH:MM.
void appendClock(std::string& out, int minutes);

/// Sunrise and sunset of one place, two columns: HH:MM, "--:--" for a crossing on another day,
/// or "polar day" and "polar night" twice.
void appendSunDay(std::string& out, const SunDay& day);

}  // namespace velmoro::cli
