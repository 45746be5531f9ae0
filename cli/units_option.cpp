#include "cli/units_option.h"

#include <cstdlib>

#include "cli/output.h"

namespace velmoro::cli {

std::optional<DistanceUnit> readDistanceUnit(std::string_view name) {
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
        return "--units needs a value: " + std::string(UNIT_NAMES);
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

std::string chooseDistanceUnit(std::optional<std::string_view> option,
                               std::optional<std::string_view> variable, DistanceUnit& unit) {
    const auto problem = [](std::string_view source, std::string_view value) {
        return std::string(source) + " '" + escapedForTerminal(value) + "': takes " +
               std::string(UNIT_NAMES);
    };
    std::optional<DistanceUnit> fromVariable;
    if (variable) {
        fromVariable = readDistanceUnit(*variable);
        if (!fromVariable) {
            return problem(UNITS_VARIABLE, *variable);
        }
    }
    if (option) {
        const auto fromOption = readDistanceUnit(*option);
        if (!fromOption) {
            return problem("--units", *option);
        }
        unit = *fromOption;
    } else if (fromVariable) {
        unit = *fromVariable;
    }
    return {};
}

}  // namespace velmoro::cli
