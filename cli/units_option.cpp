/*
 * Turns a unit name into a DistanceUnit and builds the messages for a bad value.
 * chooseDistanceUnit prefers the option and reads VELMORO_UNITS through unitsVariable only without
 * it. When neither is given, the caller's unit is left as it was.
 */
#include "cli/units_option.h"

#include <cstdlib>

#include "cli/argument_reader.h"
#include "cli/output.h"

namespace velmoro::cli {

std::optional<DistanceUnit> readDistanceUnit(std::string_view name) {
    // Names must match exactly, case included: "KM" gives nothing.
    if (name == "km") {
        return DistanceUnit::Kilometre;
    }
    if (name == "mi") {
        return DistanceUnit::StatuteMile;
    }
    if (name == "nmi") {
        return DistanceUnit::NauticalMile;
    }
    return std::nullopt;
}

std::string acceptedUnitsProblem(std::optional<std::string_view> value) {
    if (!value) {
        return needsValue("--units", UNIT_NAMES);
    }
    if (!readDistanceUnit(*value)) {
        return "--units '" + escapedForTerminal(*value) + "': takes " + std::string(UNIT_NAMES);
    }
    return {};
}

std::optional<std::string_view> unitsVariable() {
    // Set but empty is taken as not set, as the shell's VELMORO_UNITS= leaves it.
    if (const char* value = std::getenv(UNITS_VARIABLE); value && *value) {
        return std::string_view(value);
    }
    return std::nullopt;
}

std::string chooseDistanceUnit(std::optional<std::string_view> option, DistanceUnit& unit) {
    const std::optional<std::string_view> value = option ? option : unitsVariable();
    if (!value) {
        return {};
    }
    const auto chosen = readDistanceUnit(*value);
    if (!chosen) {
        // For example, with VELMORO_UNITS=mi and --units furlong, the message names --units and
        // the value furlong, and the variable is never read. On any problem `unit` keeps its old
        // value.
        return std::string(option ? "--units" : UNITS_VARIABLE) + " '" +
               escapedForTerminal(*value) + "': takes " + std::string(UNIT_NAMES);
    }
    unit = *chosen;
    return {};
}

}  // namespace velmoro::cli
