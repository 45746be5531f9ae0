#include "cli/map/map_options.h"

#include <charconv>
#include <cmath>
#include <ctime>

#include "cli/argument_reader.h"
#include "cli/output.h"
#include "cli/units_option.h"
#include "map/beam_map.h"

namespace velmoro::cli {

namespace {

constexpr int SMALLEST_SIZE = 200;
constexpr int LARGEST_SIZE = 10000;

}  // namespace

std::optional<MapOptions> parseMapOptions(std::span<const std::string_view> args,
                                          std::string& error) {
    MapOptions options;
    ArgumentReader reader(args);
    // An option's value, or nothing with the error set when it is missing.
    auto valueOf = [&](const OptionValue& option,
                       std::string_view takes) -> std::optional<std::string_view> {
        if (option.missing) {
            error = needsValue(reader.current(), takes);
            return std::nullopt;
        }
        return option.text;
    };
    while (reader.next()) {
        if (reader.isStandardInput()) {
            options.readStandardInput = true;
        } else if (reader.isOperand()) {
            options.targets.push_back(reader.current());
        } else if (reader.isHelp()) {
            options.help = true;
        } else if (reader.isVersion()) {
            options.version = true;
        } else if (reader.is("--grid")) {
            options.grid = true;
        } else if (reader.is("--long-path")) {
            options.longPath = true;
        } else if (const OptionValue greyline =
                       reader.optionalValue("--greyline", [](std::string_view next) {
                           // The moment is optional: the next argument is it when it starts with
                           // a digit, as no locator does.
                           return !next.empty() && next[0] >= '0' && next[0] <= '9';
                       })) {
            if (greyline.text.empty()) {
                options.greyline = utcTimeOf(std::time(nullptr));
            } else {
                std::string problem;
                options.greyline = readUtcTime(std::string(greyline.text), problem);
                if (!options.greyline) {
                    // The problem quotes the part of the moment it could not read, as given.
                    error = "--greyline '" + escapedForTerminal(greyline.text) +
                            "': " + escapedForTerminal(problem);
                    return std::nullopt;
                }
            }
        } else if (const OptionValue home = reader.value("--home")) {
            options.home = valueOf(home, "a locator");
            if (!options.home) {
                return std::nullopt;
            }
        } else if (const OptionValue output =
                       reader.is("-o") ? reader.value("-o") : reader.value("--output")) {
            const auto path = valueOf(output, "a file ending in .png, .svg or .pdf");
            if (!path) {
                return std::nullopt;
            }
            options.output = std::string(*path);
            if (!map::formatOf(options.output)) {
                error = "the output '" + escapedForTerminal(*path) +
                        "' names no format: end it in .png, .svg or .pdf";
                return std::nullopt;
            }
        } else if (const OptionValue sizeOption = reader.value("--size")) {
            const auto text = valueOf(sizeOption, "pixels, 200 to 10000");
            if (!text) {
                return std::nullopt;
            }
            int size = 0;
            const auto [end, failed] =
                std::from_chars(text->data(), text->data() + text->size(), size);
            if (failed != std::errc() || end != text->data() + text->size() ||
                size < SMALLEST_SIZE || size > LARGEST_SIZE) {
                error = "--size takes a whole number of pixels from 200 to 10000, not '" +
                        escapedForTerminal(*text) + "'";
                return std::nullopt;
            }
            options.size = size;
        } else if (const OptionValue range = reader.value("--range")) {
            const auto text = valueOf(range, "a distance");
            if (!text) {
                return std::nullopt;
            }
            double distance = 0;
            const auto [end, failed] = std::from_chars(text->data(), text->data() + text->size(),
                                                       distance, std::chars_format::fixed);
            if (failed != std::errc() || end != text->data() + text->size() || !(distance > 0) ||
                !std::isfinite(distance)) {
                error = "--range takes a distance above 0, not '" + escapedForTerminal(*text) + "'";
                return std::nullopt;
            }
            options.range = distance;
        } else if (const OptionValue units = reader.value("--units")) {
            options.units = valueOf(units, UNIT_NAMES);
            if (!options.units) {
                return std::nullopt;
            }
        } else if (const OptionValue log = reader.value("--log")) {
            options.log = valueOf(log, "a log file");
            if (!options.log) {
                return std::nullopt;
            }
        } else {
            error = "unknown option '" + escapedForTerminal(reader.current()) + "'";
            return std::nullopt;
        }
    }
    if (options.readStandardInput && (!options.targets.empty() || options.log)) {
        error = "- reads the targets from standard input: give no targets and no --log with it";
        return std::nullopt;
    }
    return options;
}

}  // namespace velmoro::cli
