/*
 * Parses a command line into Options or an error text. One pass sorts the arguments. Bare words,
 * negative numbers and everything after "--" become operands. Flags set fields, and the mode
 * options go through chooseMode so that two different modes clash. --date and --precision take a
 * value as the next argument or after '='. After the pass, help or version return at once.
 * Otherwise each option tied to a mode is checked against it, the date defaults to today's UTC
 * date, and the operand count must match fieldCount() or be zero.
 */
#include "cli/options.h"

#include <ctime>
#include <optional>

#include "cli/output.h"

namespace velmoro::cli {

namespace {

/// The value of an option given as "--name VALUE" or "--name=VALUE", or nothing when `arg` is not
/// that option. A missing value leaves `missing` set.
std::optional<std::string_view> optionValue(std::span<const std::string_view> args, std::size_t& i,
                                            std::string_view name, bool& missing) {
    // "--precision 6" consumes the next argument by advancing `i`, and "--precision=6" gives "6".
    // "--precisionX" is not this option and gives nothing.
    const std::string_view arg = args[i];
    if (arg == name) {
        // The value is missing only when the name is the last argument. `i` is not advanced then.
        missing = i + 1 == args.size();
        return missing ? std::string_view() : args[++i];
    }
    if (arg.starts_with(name) && arg.size() > name.size() && arg[name.size()] == '=') {
        return arg.substr(name.size() + 1);
    }
    return std::nullopt;
}

/// A negative number such as -12.5 is a value, not an option.
bool looksNumeric(std::string_view arg) {
    // "-12.5" and "-.5" count as numbers, but "-x" and "-" alone do not.
    return arg.size() > 1 && arg[0] == '-' && ((arg[1] >= '0' && arg[1] <= '9') || arg[1] == '.');
}

const char* modeOption(Options::Mode mode) {
    switch (mode) {
        case Options::Mode::Window:
            // Window has no option of its own, so it has no name in messages.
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
    bool modeChosen = false;
    bool precisionGiven = false;
    bool dateGiven = false;
    bool optionsEnded = false;
    bool readStandardInput = false;

    // Repeating the same mode is allowed. A different one is an error naming both, so "--sun
    // --wgs84" ends with "not --sun and --wgs84".
    auto chooseMode = [&](Options::Mode mode) -> std::string {
        if (modeChosen && options.mode != mode) {
            return std::string(
                       "choose one of --contest, --wgs84, --to-latlon, --to-locator and --sun, not ") +
                   modeOption(options.mode) + " and " + modeOption(mode);
        }
        modeChosen = true;
        options.mode = mode;
        return {};
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // After "--", even "-h" is an operand, and so is an empty argument.
        if (optionsEnded || looksNumeric(arg) || arg.empty() || arg[0] != '-') {
            options.operands.push_back(arg);
            continue;
        }
        std::string error;
        bool missing = false;
        // "-" is not an operand. It only asks for standard input.
        if (arg == "-") {
            readStandardInput = true;
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "-h" || arg == "--help") {
            options.help = true;
        } else if (arg == "-V" || arg == "--version") {
            options.version = true;
        } else if (arg == "--long-path") {
            options.longPath = true;
        } else if (arg == "--rotctl") {
            options.rotctl = true;
        } else if (arg == "--contest") {
            error = chooseMode(Options::Mode::Contest);
        } else if (arg == "--wgs84") {
            error = chooseMode(Options::Mode::Wgs84);
        } else if (arg == "--to-latlon") {
            error = chooseMode(Options::Mode::ToLatLon);
        } else if (arg == "--to-locator") {
            error = chooseMode(Options::Mode::ToLocator);
        } else if (arg == "--sun") {
            error = chooseMode(Options::Mode::Sun);
        } else if (const auto date = optionValue(args, i, "--date", missing)) {
            if (missing) {
                return std::string("--date needs a value: YYYY-MM-DD");
            }
            std::string problem;
            const auto read = readDate(std::string(*date), problem);
            if (!read) {
                return "--date '" + escapedForTerminal(*date) + "': " + escapedForTerminal(problem);
            }
            options.date = *read;
            dateGiven = true;
        } else if (const auto value = optionValue(args, i, "--precision", missing)) {
            if (missing) {
                return std::string("--precision needs a value: 4, 6 or 8");
            }
            if (*value != "4" && *value != "6" && *value != "8") {
                return "--precision takes 4, 6 or 8, not '" + escapedForTerminal(*value) + "'";
            }
            // The digit's character becomes its number: '6' - '0' = 6.
            options.precision = static_cast<std::size_t>((*value)[0] - '0');
            precisionGiven = true;
        } else {
            return "unknown option '" + escapedForTerminal(arg) + "'";
        }
        // The first mode clash ends parsing.
        if (!error.empty()) {
            return error;
        }
    }
    // Help and version skip every check below, so clashing options are not reported with them.
    if (options.help || options.version) {
        return options;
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
    // The default date is the current UTC day, from std::time.
    if (!dateGiven) {
        options.date = utcTimeOf(std::time(nullptr)).date;
    }
    const std::size_t expected = options.fieldCount();
    // The wording picks what the mode expects: one locator for --to-latlon, a latitude and a
    // longitude for --to-locator, and two locators for every other mode.
    const char* what = options.mode == Options::Mode::ToLatLon    ? "one locator"
                       : options.mode == Options::Mode::ToLocator ? "a latitude and a longitude"
                                                                  : "two locators";
    // "-" together with operands is refused.
    if (readStandardInput && !options.operands.empty()) {
        return std::string("- reads standard input: give no ") + what + " with it";
    }
    // Zero operands is always accepted, because it means the fields are read from standard input
    // even without "-".
    if (!options.operands.empty() && options.operands.size() != expected) {
        return "expected " + std::string(what) + ", or none to read them from standard input";
    }
    return options;
}

}  // namespace velmoro::cli
