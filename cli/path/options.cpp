#include "cli/path/options.h"

#include <ctime>
#include <optional>

#include "cli/argument_reader.h"
#include "cli/output.h"
#include "cli/units_option.h"

namespace velmoro::cli {

namespace {

const char* modeOption(Options::Mode mode) {
    switch (mode) {
        case Options::Mode::Window:
            return "";
        case Options::Mode::Contest:
            return "--contest";
        case Options::Mode::Wgs84:
            return "--wgs84";
        case Options::Mode::ToLatLon:
            return "--to-latlon";
        case Options::Mode::ToLocator:
            return "--to-locator";
        case Options::Mode::Sun:
            return "--sun";
    }
    return "";
}

}  // namespace

std::variant<Options, std::string> parseOptions(std::span<const std::string_view> args) {
    Options options;
    std::optional<std::string_view> unitsOption;
    bool modeChosen = false;
    bool precisionGiven = false;
    bool dateGiven = false;
    bool readStandardInput = false;

    auto chooseMode = [&](Options::Mode mode) -> std::string {
        if (modeChosen && options.mode != mode) {
            return std::string(
                       "choose one of --contest, --wgs84, --to-latlon, --to-locator and --sun, "
                       "not ") +
                   modeOption(options.mode) + " and " + modeOption(mode);
        }
        modeChosen = true;
        options.mode = mode;
        return {};
    };

    ArgumentReader reader(args, ArgumentReader::NegativeNumbers::AreOperands);
    while (reader.next()) {
        if (reader.isOperand()) {
            if (reader.isStandardInput()) {
                readStandardInput = true;
            } else {
                options.operands.push_back(reader.current());
            }
            continue;
        }
        std::string error;
        if (reader.isHelp()) {
            options.help = true;
        } else if (reader.isVersion()) {
            options.version = true;
        } else if (reader.is("--long-path")) {
            options.longPath = true;
        } else if (reader.is("--rotctl")) {
            options.rotctl = true;
        } else if (reader.is("--contest")) {
            error = chooseMode(Options::Mode::Contest);
        } else if (reader.is("--wgs84")) {
            error = chooseMode(Options::Mode::Wgs84);
        } else if (reader.is("--to-latlon")) {
            error = chooseMode(Options::Mode::ToLatLon);
        } else if (reader.is("--to-locator")) {
            error = chooseMode(Options::Mode::ToLocator);
        } else if (reader.is("--sun")) {
            error = chooseMode(Options::Mode::Sun);
        } else if (const OptionValue date = reader.value("--date")) {
            if (date.missing) {
                return needsValue("--date", "YYYY-MM-DD");
            }
            std::string problem;
            const auto read = readDate(std::string(date.text), problem);
            if (!read) {
                return "--date '" + escapedForTerminal(date.text) +
                       "': " + escapedForTerminal(problem);
            }
            options.date = *read;
            dateGiven = true;
        } else if (const OptionValue units = reader.value("--units")) {
            if (units.missing) {
                return needsValue("--units", UNIT_NAMES);
            }
            unitsOption = units.text;
        } else if (const OptionValue precision = reader.value("--precision")) {
            if (precision.missing) {
                return needsValue("--precision", "4, 6 or 8");
            }
            if (precision.text != "4" && precision.text != "6" && precision.text != "8") {
                return "--precision takes 4, 6 or 8, not '" + escapedForTerminal(precision.text) +
                       "'";
            }
            options.precision = static_cast<std::size_t>(precision.text[0] - '0');
            precisionGiven = true;
        } else {
            return "unknown option '" + escapedForTerminal(reader.current()) + "'";
        }
        if (!error.empty()) {
            return error;
        }
    }
    if (options.help || options.version) {
        return options;
    }
    if (std::string problem = chooseDistanceUnit(unitsOption, options.units); !problem.empty()) {
        return problem;
    }

    const bool windowFigures = options.mode == Options::Mode::Window;
    if (options.longPath && !windowFigures) {
        return std::string("--long-path goes with the window's figures, not with ") +
               modeOption(options.mode);
    }
    if (options.rotctl && !windowFigures) {
        return std::string("--rotctl goes with the window's figures, not with ") +
               modeOption(options.mode);
    }
    if (precisionGiven && options.mode != Options::Mode::ToLocator) {
        return std::string("--precision goes with --to-locator");
    }
    if (dateGiven && options.mode != Options::Mode::Sun) {
        return std::string("--date goes with --sun");
    }
    if (!dateGiven) {
        options.date = utcTimeOf(std::time(nullptr)).date;
    }
    const std::size_t expected = options.fieldCount();
    const char* what = options.mode == Options::Mode::ToLatLon    ? "one locator"
                       : options.mode == Options::Mode::ToLocator ? "a latitude and a longitude"
                                                                  : "two locators";
    if (readStandardInput && !options.operands.empty()) {
        return std::string("- reads standard input: give no ") + what + " with it";
    }
    if (!options.operands.empty() && options.operands.size() != expected) {
        return "expected " + std::string(what) + ", or none to read them from standard input";
    }
    return options;
}

}  // namespace velmoro::cli
