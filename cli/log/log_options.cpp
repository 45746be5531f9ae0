#include "cli/log/log_options.h"

#include <array>

#include "cli/argument_reader.h"
#include "cli/output.h"
#include "cli/units_option.h"
#include "core/text.h"
#include "logs/log_text.h"

namespace velmoro::cli {

std::string counted(std::uint64_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

namespace {

/// A grid locator given on the command line, at the centre of the cell it names.
std::optional<GridPosition> homeLocator(std::string_view text, std::string& error) {
    const auto decoded = decodeUtf8(text);
    if (!decoded) {
        error = "--home: not valid UTF-8";
        return std::nullopt;
    }
    if (const auto problem = findGridLocatorProblem(*decoded)) {
        error = "--home " + quoted(*decoded) + ": " +
                describeLocatorProblem(*problem, LocatorForm::Grid);
        return std::nullopt;
    }
    return gridCentre(*decoded);
}

/// Reads an option of `edi --from-adif` when the reader stands on one, and returns true then;
/// `error` says what is wrong with its value.
bool readEntryOption(ArgumentReader& reader, LogOptions& options, std::string& error) {
    static constexpr std::array<std::string_view, 8> NAMES{
        "--band", "--from", "--to", "--header", "--call", "--locator", "--contest", "--section"};
    for (const std::string_view name : NAMES) {
        const OptionValue given = reader.value(name);
        if (!given) {
            continue;
        }
        if (options.firstEntryOption.empty()) {
            options.firstEntryOption = name;
        }
        if (given.missing) {
            error = needsValue(name);
            return true;
        }
        const std::string shown = std::string(name) + " '" + escapedForTerminal(given.text) + "'";
        convert::EntryOverrides& overrides = options.entry.overrides;
        if (name == "--band") {
            options.entry.band = convert::findBand(given.text);
            if (!options.entry.band) {
                error = shown + ": no contest band from 50 MHz up, such as 144, 432, 1.3G or 23cm";
            }
        } else if (name == "--from" || name == "--to") {
            const auto moment = convert::readWindowTime(given.text);
            if (!moment) {
                error = shown + ": not a moment in UTC such as 2026-05-02T14:00Z";
            }
            (name == "--from" ? options.entry.window.from : options.entry.window.to) = moment;
        } else if (name == "--header") {
            options.headerFile = given.text;
        } else if (name == "--locator") {
            if (given.text.size() != LOCATOR_LENGTH || !logtext::locatorCentre(given.text)) {
                error = shown + ": not a six-character locator, as an entry's PWWLo is";
            }
            overrides.locator = std::string(given.text);
        } else {
            if (given.text.find_first_of("\r\n") != std::string_view::npos ||
                (name == "--call" && given.text.empty())) {
                error = shown + ": a header value cannot be empty or hold a line break";
            }
            std::optional<std::string>& value = name == "--call"      ? overrides.call
                                                : name == "--contest" ? overrides.contest
                                                                      : overrides.section;
            value = std::string(given.text);
        }
        return true;
    }
    return false;
}

}  // namespace

std::optional<LogOptions> parseLogOptions(std::span<const std::string_view> args,
                                          std::string& error) {
    LogOptions options;
    if (args.empty()) {
        error = "name a command: adif, edi or check";
        return std::nullopt;
    }
    if (args[0] == "-h" || args[0] == "--help") {
        options.help = true;
        return options;
    }
    if (args[0] == "-V" || args[0] == "--version") {
        options.version = true;
        return options;
    }
    if (args[0] == "adif") {
        options.format = LogOptions::Format::Adif;
    } else if (args[0] == "edi") {
        options.format = LogOptions::Format::Edi;
    } else {
        error = "unknown command '" + escapedForTerminal(args[0]) + "': adif, edi or check";
        return std::nullopt;
    }
    const bool adif = options.format == LogOptions::Format::Adif;
    ArgumentReader reader(args.subspan(1));
    while (reader.next()) {
        if (reader.isOperand()) {
            if (options.file) {
                error = "give one log, or none to read standard input";
                return std::nullopt;
            }
            options.file = reader.current();
        } else if (reader.isHelp()) {
            options.help = true;
        } else if (reader.isVersion()) {
            options.version = true;
        } else if (const OptionValue home = adif ? reader.value("--home") : OptionValue{}) {
            if (home.missing) {
                error = needsValue("--home", "a locator");
                return std::nullopt;
            }
            options.distance.home = homeLocator(home.text, error);
            if (!options.distance.home) {
                return std::nullopt;
            }
        } else if (adif && reader.is("--recompute")) {
            options.distance.recompute = true;
        } else if (adif && reader.is("--antenna-azimuth")) {
            options.distance.antennaAzimuth = true;
        } else if (!adif && reader.is("--fix")) {
            options.fix = true;
        } else if (!adif && reader.is("--all")) {
            options.all = true;
        } else if (adif && reader.is("--from-edi")) {
            options.fromEdi = true;
        } else if (!adif && reader.is("--from-adif")) {
            options.fromAdif = true;
        } else if (const OptionValue units = reader.value("--units")) {
            // Accepted so that scripts can give it to every program: ADIF and EDI are in km.
            error = acceptedUnitsProblem(
                units.missing ? std::nullopt : std::optional<std::string_view>(units.text));
            if (!error.empty()) {
                return std::nullopt;
            }
        } else if (!adif && readEntryOption(reader, options, error)) {
            if (!error.empty()) {
                return std::nullopt;
            }
        } else {
            error = "unknown option '" + escapedForTerminal(reader.current()) + "' for " +
                    std::string(args[0]);
            return std::nullopt;
        }
    }
    if (options.fix && options.all) {
        error = "--all goes with the report, not with --fix";
        return std::nullopt;
    }
    if (options.fromAdif && (options.fix || options.all)) {
        error = std::string(options.fix ? "--fix" : "--all") +
                " goes with an EDI log, not with --from-adif";
        return std::nullopt;
    }
    if (!options.fromAdif && !options.firstEntryOption.empty()) {
        error = std::string(options.firstEntryOption) + " goes with --from-adif";
        return std::nullopt;
    }
    if (options.fromEdi &&
        (options.distance.home || options.distance.recompute || options.distance.antennaAzimuth)) {
        error =
            "--home, --recompute and --antenna-azimuth go with an ADIF log, not with --from-edi";
        return std::nullopt;
    }
    const convert::TimeWindow& window = options.entry.window;
    if (window.from && window.to && *window.to <= *window.from) {
        error = "--to must come after --from";
        return std::nullopt;
    }
    return options;
}

}  // namespace velmoro::cli
