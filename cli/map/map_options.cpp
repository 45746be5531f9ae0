/*
 * Parses velmoro-map's command line into MapOptions. It registers a handler for each option on an
 * OptionReader built from MAP_OPTIONS. Each handler returns an empty string on success or the
 * message to report. reader.read runs them over the arguments and returns the first error. After
 * that, help and version are taken from the reader, and a last check rejects "-" together with
 * targets or --log.
 */
#include "cli/map/map_options.h"

#include <charconv>
#include <cmath>
#include <ctime>

#include "cli/option_table.h"
#include "cli/output.h"
#include "map/beam_map.h"

namespace velmoro::cli {

namespace {

// These limits match the 200 to 10000 written in the help text and in the --size message; change
// them together.
constexpr int SMALLEST_SIZE = 200;
constexpr int LARGEST_SIZE = 10000;

}  // namespace

std::optional<MapOptions> parseMapOptions(std::span<const std::string_view> args,
                                          std::string& error) {
    MapOptions options;
    OptionReader reader({MAP_OPTIONS});
    // The reader marks the standard-input operand, which sets a flag; any other operand is a
    // target.
    reader.onOperand([&](std::string_view operand, bool standardInput) {
        if (standardInput) {
            options.readStandardInput = true;
        } else {
            options.targets.push_back(operand);
        }
        return std::string();
    });
    // The handler keeps a reference to the field, which is valid because options lives until this
    // function returns.
    const auto flag = [](bool& set) {
        return [&set](std::string_view) {
            set = true;
            return std::string();
        };
    };
    // The view itself is kept, not a copy, so it is valid only as long as the argument text it
    // views.
    const auto text = [](std::optional<std::string_view>& set) {
        return [&set](std::string_view value) {
            set = value;
            return std::string();
        };
    };
    reader.on("--grid", flag(options.grid));
    reader.on("--long-path", flag(options.longPath));
    reader.on("--label-figures", flag(options.labelFigures));
    reader.on("--home", text(options.home));
    reader.on("--units", text(options.units));
    reader.on("--log", text(options.log));
    // With "--greyline JN61FV", 'J' is no digit, so JN61FV stays a target and the moment is empty,
    // meaning now.
    reader.on(
        "--greyline",
        [](std::string_view next) {
            // The moment is optional: the next argument is it when it starts with a digit, as
            // no locator does.
            return !next.empty() && next[0] >= '0' && next[0] <= '9';
        },
        [&](std::string_view moment) {
            if (moment.empty()) {
                options.greyline = utcTimeOf(std::time(nullptr));
                return std::string();
            }
            std::string problem;
            options.greyline = readUtcTime(std::string(moment), problem);
            if (!options.greyline) {
                // The problem quotes the part of the moment it could not read, as given.
                return "--greyline '" + escapedForTerminal(moment) +
                       "': " + escapedForTerminal(problem);
            }
            return std::string();
        });
    // The path is stored before it is checked; the returned error stops parsing, so a bad path is
    // never used.
    reader.on("--output", [&](std::string_view path) {
        options.output = std::string(path);
        if (!map::formatOf(options.output)) {
            return "the output '" + escapedForTerminal(path) +
                   "' names no format: end it in .png, .svg or .pdf";
        }
        return std::string();
    });
    reader.on("--size", [&](std::string_view value) {
        int size = 0;
        // The end check rejects trailing text, so "800px" fails even though "800" parses.
        const auto [end, failed] = std::from_chars(value.data(), value.data() + value.size(), size);
        if (failed != std::errc() || end != value.data() + value.size() || size < SMALLEST_SIZE ||
            size > LARGEST_SIZE) {
            return "--size takes a whole number of pixels from 200 to 10000, not '" +
                   escapedForTerminal(value) + "'";
        }
        options.size = size;
        return std::string();
    });
    reader.on("--range", [&](std::string_view value) {
        double distance = 0;
        // Fixed format takes no exponent, so "1e3" stops at 'e' and fails the end check.
        // from_chars can still read "nan" or "inf"; !(distance > 0) rejects NaN, and isfinite
        // rejects infinity.
        const auto [end, failed] = std::from_chars(value.data(), value.data() + value.size(),
                                                   distance, std::chars_format::fixed);
        if (failed != std::errc() || end != value.data() + value.size() || !(distance > 0) ||
            !std::isfinite(distance)) {
            return "--range takes a distance above 0, not '" + escapedForTerminal(value) + "'";
        }
        options.range = distance;
        return std::string();
    });
    error = reader.read(args);
    if (!error.empty()) {
        return std::nullopt;
    }
    options.help = reader.help();
    options.version = reader.version();
    // Standard input can be read only once, so "-" cannot be combined with targets or a log.
    if (options.readStandardInput && (!options.targets.empty() || options.log)) {
        error = "- reads the targets from standard input: give no targets and no --log with it";
        return std::nullopt;
    }
    return options;
}

}  // namespace velmoro::cli
