// The unit of the distances a person reads, as every program takes it: --units km|mi|nmi on the
// command line, else the environment variable VELMORO_UNITS, else kilometres.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/distance_unit.h"

namespace velmoro::cli {

/// The environment variable that gives the default of --units.
inline constexpr const char* UNITS_VARIABLE = "VELMORO_UNITS";

/// The names --units takes, for messages.
inline constexpr std::string_view UNIT_NAMES = "km, mi or nmi";

/// The unit named km, mi or nmi, or nothing.
std::optional<DistanceUnit> readDistanceUnit(std::string_view name);

/// What is wrong with the value of a --units option that a program takes without using it (its
/// figures are defined in km), or empty when it names a unit.
std::string acceptedUnitsProblem(std::optional<std::string_view> value);

/// The value of VELMORO_UNITS, when it is set and not empty.
std::optional<std::string_view> unitsVariable();

/// Sets `unit` from --units when given; only without it is VELMORO_UNITS read, so a bad default
/// does not stand in the way of the option that overrides it. The problem names where the bad
/// value came from; empty when the unit was taken.
std::string chooseDistanceUnit(std::optional<std::string_view> option, DistanceUnit& unit);

}  // namespace velmoro::cli
