/*
 * Reads velmoro-log's command line into a LogOptions. parseLogOptions takes the command from the
 * first argument and builds an OptionReader from that command's help tables. It then registers a
 * handler for each option that sets a field of `options`, and once the arguments are read it
 * rejects options that do not go together. Values of `edi --from-adif` pass through
 * readEntryOption, which also remembers the first entry option given, so that the check for a
 * missing --from-adif can name it. Help or version as the first argument returns at once, before
 * any command is needed.
 */
#include "cli/log/log_options.h"

#include "cli/option_table.h"
#include "cli/output.h"
#include "cli/units_option.h"
#include "core/text.h"
#include "geo/locator_text.h"
#include "logs/log_text.h"

namespace velmoro::cli {

// counted(1, "log", "logs") gives "1 log"; counted(0, ...) and counted(3, ...) take the plural.
std::string counted(std::uint64_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

namespace {

/// A grid locator given on the command line, at the centre of the cell it names.
std::optional<GridPosition> homeLocator(std::string_view text, std::string& error) {
    // The position is returned as it was read, even when `error` is set; the handler for --home
    // returns `error`, and that string is what makes the value count as wrong.
    const LocatorReading home = readGridLocator(text);
    if (home.notUtf8) {
        error = "--home: not valid UTF-8";
    } else if (home.problem) {
        error = "--home " + quoted(home.text) + ": " +
                describeLocatorProblem(*home.problem, LocatorForm::Grid);
    }
    return home.position;
}

/// Takes the value of an option of `edi --from-adif`; what is wrong with it, or empty.
std::string readEntryOption(std::string_view name, std::string_view value, LogOptions& options) {
    // Only the first entry option is kept, so that a later error names the option that came first
    // on the command line.
    if (options.firstEntryOption.empty()) {
        options.firstEntryOption = name;
    }
    // The value is escaped before it goes into any message, since it comes straight from the
    // command line.
    const std::string shown = std::string(name) + " '" + escapedForTerminal(value) + "'";
    convert::EntryOverrides& overrides = options.entry.overrides;
    std::string error;
    if (name == "--band") {
        // The band is stored even when findBand gives null; the error returned then stops parsing,
        // so the null is never used as "the one band of the log".
        options.entry.band = convert::findBand(value);
        if (!options.entry.band) {
            error = shown + ": no contest band from 50 MHz up, such as 144, 432, 1.3G or 23cm";
        }
    } else if (name == "--from" || name == "--to") {
        const auto moment = convert::readWindowTime(value);
        if (!moment) {
            error = shown + ": not a moment in UTC such as 2026-05-02T14:00Z";
        }
        (name == "--from" ? options.entry.window.from : options.entry.window.to) = moment;
    } else if (name == "--header") {
        options.headerFile = value;
    } else if (name == "--locator") {
        // Both the length and the cell are checked: a locator of the right length that
        // locatorCentre rejects is an error too.
        if (value.size() != LOCATOR_LENGTH || !logtext::locatorCentre(value)) {
            error = shown + ": not a six-character locator, as an entry's PWWLo is";
        }
        overrides.locator = std::string(value);
    } else {
        // This branch takes --call, --contest and --section. Only --call must not be empty, and
        // none of them may hold a CR or LF, since a header value is written as one line of the
        // entry.
        if (value.find_first_of("\r\n") != std::string_view::npos ||
            (name == "--call" && value.empty())) {
            error = shown + ": a header value cannot be empty or hold a line break";
        }
        // Any name that none of the branches above tested for ends up in `section`.
        std::optional<std::string>& header = name == "--call"      ? overrides.call
                                             : name == "--contest" ? overrides.contest
                                                                   : overrides.section;
        header = std::string(value);
    }
    return error;
}

}  // namespace

std::optional<LogOptions> parseLogOptions(std::span<const std::string_view> args,
                                          std::string& error) {
    LogOptions options;
    if (args.empty()) {
        error = "name a command: adif, edi or check";
        return std::nullopt;
    }
    // Help and version are recognised here only as the first argument; given after a command, they
    // come from reader.help() and reader.version().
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
    // The adif command reads only the ADIF and units tables, so an entry option or an edi flag
    // after `adif` is rejected by the reader itself.
    OptionReader reader = adif ? OptionReader({ADIF_OPTIONS, UNITS_OPTIONS})
                               : OptionReader({EDI_OPTIONS, ENTRY_OPTIONS, UNITS_OPTIONS});
    reader.setCommand(args[0]);
    // A second operand is an error; the flag passed to the handler is not used.
    reader.onOperand([&](std::string_view operand, bool) {
        if (options.file) {
            return std::string("give one log, or none to read standard input");
        }
        options.file = operand;
        return std::string();
    });
    // Each handler holds a reference to its field in `options`, which lives until after
    // reader.read has finished.
    const auto flag = [](bool& set) {
        return [&set](std::string_view) {
            set = true;
            return std::string();
        };
    };
    reader.on("--home", [&](std::string_view text) {
        std::string problem;
        options.distance.home = homeLocator(text, problem);
        return problem;
    });
    reader.on("--recompute", flag(options.distance.recompute));
    reader.on("--antenna-azimuth", flag(options.distance.antennaAzimuth));
    reader.on("--from-edi", flag(options.fromEdi));
    reader.on("--fix", flag(options.fix));
    reader.on("--all", flag(options.all));
    reader.on("--from-adif", flag(options.fromAdif));
    for (const OptionHelp& entryOption : ENTRY_OPTIONS) {
        // The name is copied into the handler, because the loop variable is gone by the time the
        // handler runs.
        reader.on(entryOption.names, [&options, name = entryOption.names](std::string_view text) {
            return readEntryOption(name, text, options);
        });
    }
    // Accepted so that scripts can give it to every program: ADIF and EDI are in km.
    reader.on("--units", [](std::string_view text) { return acceptedUnitsProblem(text); });
    // args[0], the command, has been handled already and is left out.
    error = reader.read(args.subspan(1));
    if (!error.empty()) {
        return std::nullopt;
    }
    options.help = reader.help();
    options.version = reader.version();
    // The checks run in a fixed order, and that order decides which message is shown: "--fix --all
    // --from-adif" reports --all with --fix and not --from-adif.
    if (options.fix && options.all) {
        error = "--all goes with the report, not with --fix";
        return std::nullopt;
    }
    if (options.fromAdif && (options.fix || options.all)) {
        error = std::string(options.fix ? "--fix" : "--all") +
                " goes with an EDI log, not with --from-adif";
        return std::nullopt;
    }
    // Entry options are accepted by the reader of the edi command, so only this check stops their
    // use without --from-adif.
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
    // A --to equal to --from is rejected as well, since the end is not part of the window and such
    // a window would hold no contact.
    if (window.from && window.to && *window.to <= *window.from) {
        error = "--to must come after --from";
        return std::nullopt;
    }
    return options;
}

}  // namespace velmoro::cli
