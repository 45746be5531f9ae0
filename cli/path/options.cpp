/*
 * Turns the command line into Options. Each handler only records what it saw; the combinations are
 * checked once the whole line is read, so the checks hold whatever order the options came in. Help
 * and version return before the unit and combination checks. A mode may be named twice but two
 * different modes are refused. Operands must either be absent, meaning standard input, or match
 * the record's field count.
 */
#include "cli/path/options.h"

#include <ctime>
#include <optional>

#include "cli/option_table.h"
#include "cli/output.h"
#include "cli/path/path_help.h"
#include "cli/units_option.h"

namespace velmoro::cli {

namespace {

// The option that selects a mode, used both for messages and for registering handlers; the
// window's figures have no option, so Window gives an empty name.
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

    // Naming the same mode again is accepted. A different second mode is refused with both names:
    // --contest then --sun gives "not --contest and --sun".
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

    // Negative numbers count as operands, so --to-locator -33.9 18.4 reads -33.9 as a latitude,
    // not as an option.
    OptionReader reader({PATH_OPTIONS}, ArgumentReader::NegativeNumbers::AreOperands);
    reader.onOperand([&](std::string_view operand, bool standardInput) {
        if (standardInput) {
            readStandardInput = true;
        } else {
            options.operands.push_back(operand);
        }
        return std::string();
    });
    // Makes a handler that only sets the given flag; the flag is captured by reference, which
    // holds because options lives until parseOptions returns.
    const auto flag = [&](bool& set) {
        return [&set](std::string_view) {
            set = true;
            return std::string();
        };
    };
    reader.on("--long-path", flag(options.longPath));
    reader.on("--rotctl", flag(options.rotctl));
    for (const Options::Mode mode :
         {Options::Mode::Contest, Options::Mode::Wgs84, Options::Mode::ToLatLon,
          Options::Mode::ToLocator, Options::Mode::Sun}) {
        // mode is captured by value, because capturing it by reference would leave each of the
        // five handlers pointing at a loop variable that no longer exists.
        reader.on(modeOption(mode), [&, mode](std::string_view) { return chooseMode(mode); });
    }
    reader.on("--date", [&](std::string_view text) {
        std::string problem;
        const auto read = readDate(std::string(text), problem);
        if (!read) {
            return "--date '" + escapedForTerminal(text) + "': " + escapedForTerminal(problem);
        }
        options.date = *read;
        dateGiven = true;
        return std::string();
    });
    reader.on("--units", [&](std::string_view text) {
        unitsOption = text;
        return std::string();
    });
    reader.on("--precision", [&](std::string_view text) {
        // Only the exact strings 4, 6 and 8 pass, so the first character alone gives the number:
        // '6' - '0' is 6.
        if (text != "4" && text != "6" && text != "8") {
            return "--precision takes 4, 6 or 8, not '" + escapedForTerminal(text) + "'";
        }
        options.precision = static_cast<std::size_t>(text[0] - '0');
        precisionGiven = true;
        return std::string();
    });
    if (std::string problem = reader.read(args); !problem.empty()) {
        return problem;
    }
    options.help = reader.help();
    options.version = reader.version();
    // Help and version skip the checks below, so --help together with --date and no --sun still
    // prints help.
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
    // Without --date the date is today's UTC date, taken once here so every record of a batch gets
    // the same one.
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
    // Operands are all or nothing: none means read standard input, otherwise exactly fieldCount of
    // them, that is 1 for --to-latlon and 2 for every other mode.
    if (!options.operands.empty() && options.operands.size() != expected) {
        return "expected " + std::string(what) + ", or none to read them from standard input";
    }
    return options;
}

}  // namespace velmoro::cli
