/*
 * Runs velmoro-map. It parses the options, answers --help or --version, and builds a MapRequest
 * from the rest. It gathers targets from the arguments and then from a log or standard input,
 * takes the home from --home or the log, and encodes the picture to the output path. A target that
 * cannot be read is named and left out: the map is still written, but the status becomes 1.
 * Command-line problems give 2 after the usage text, with nothing written.
 */
#include "cli/map/map_tool.h"

#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "cli/map/map_options.h"
#include "cli/map/map_targets.h"
#include "cli/output.h"
#include "cli/output_file.h"
#include "cli/units_option.h"
#include "core/constants.h"
#include "core/text.h"
#include "map/beam_map.h"

namespace velmoro::cli {

namespace {

constexpr int EXIT_OK = 0;       // the map was written with every target
constexpr int EXIT_PROBLEM = 1;  // a target or log line left out, or the map not written
constexpr int EXIT_USAGE = 2;    // the command line itself was wrong

/// Collects the targets the map shows, with a message for each one left out.
class TargetInput {
public:
    explicit TargetInput(Messages& messages) : messages_(messages) {}

    void addTarget(std::string_view text, TargetForm form, const std::string& where) {
        std::string problem;
        if (auto target = readTarget(text, problem, form)) {
            targets.push_back(std::move(*target));
        } else {
            messages_.say(where + "target " + problem + "; left out");
            problems = true;
        }
    }

    std::vector<map::MapTarget> targets;
    bool problems = false;

private:
    Messages& messages_;
};

}  // namespace

int runMapTool(std::span<const std::string_view> args, std::FILE* in, std::FILE* outStream,
               std::FILE* err, bool inputIsTerminal) {
    Output out(outStream);
    Messages messages(err, "velmoro-map");
    std::string error;
    const auto options = parseMapOptions(args, error);
    // Each command-line problem is said on the error stream and followed by the usage text. The
    // result is EXIT_USAGE, and no map is written.
    auto usage = [&](const std::string& message) {
        messages.say(message);
        messages.write(MAP_USAGE);
        messages.write("Try 'velmoro-map --help' for more information.\n");
        return EXIT_USAGE;
    };
    if (!options) {
        return usage(error);
    }
    // Help and version return before the unit, home and targets are checked, so a bad --home does
    // not stop --help.
    if (options->help) {
        out.append(mapHelp());
        return finishOutput(out, messages, EXIT_OK, EXIT_PROBLEM);
    }
    if (options->version) {
        out.append("velmoro-map " VELMORO_VERSION "\n");
        return finishOutput(out, messages, EXIT_OK, EXIT_PROBLEM);
    }

    map::MapRequest request;
    // The unit is chosen before the range is converted, because --range is given in that unit. The
    // range is scaled by kilometresPer(unit) into kilometres.
    if (const std::string problem = chooseDistanceUnit(options->units, request.unit);
        !problem.empty()) {
        return usage(problem);
    }
    request.size = options->size;
    if (options->range) {
        request.rangeKm = *options->range * kilometresPer(request.unit);
    }
    request.grid = options->grid;
    request.longPath = options->longPath;
    request.labelFigures = options->labelFigures;
    request.greyline = options->greyline;
    // The home locator must read, or it is a usage error. Its label is the argument as given,
    // upper-cased.
    if (options->home) {
        std::string problem;
        const auto home = locatorPosition(*options->home, problem);
        if (!home) {
            return usage("--home " + problem);
        }
        request.home = *home;
        request.homeLocator =
            QString::fromUtf8(options->home->data(), static_cast<qsizetype>(options->home->size()))
                .toUpper();
    }

    TargetInput input(messages);
    // Arguments are numbered from 1 in messages.
    for (std::size_t i = 0; i < options->targets.size(); ++i) {
        input.addTarget(options->targets[i], TargetForm::Argument,
                        "argument " + std::to_string(i + 1) + ": ");
    }
    LogStations stations;
    // The log's targets come after those of the arguments. A log that cannot be opened or read
    // ends the run with status 1 and no map; when it cannot be opened, readLogStations is never
    // called.
    if (options->log) {
        const std::string path(*options->log);
        std::FILE* log = std::fopen(path.c_str(), "rb");
        const bool read = log && readLogStations(log, messages, stations);
        if (log) {
            std::fclose(log);
        }
        input.targets.insert(input.targets.end(), std::make_move_iterator(stations.targets.begin()),
                             std::make_move_iterator(stations.targets.end()));
        input.problems = input.problems || stations.problems;
        if (!read) {
            messages.say("cannot read the log '" + escapedForTerminal(path) + "'");
            return EXIT_PROBLEM;
        }
    } else if (options->readStandardInput || (options->targets.empty() && !inputIsTerminal)) {
        std::string text;
        if (!readWhole(in, text)) {
            messages.say("error reading standard input");
            return EXIT_PROBLEM;
        }
        std::size_t number = 0;
        std::string_view rest = text;
        // Blank lines and lines whose first non-blank is '#' are skipped. They are still counted,
        // so messages name the line's place in the input. '\r' counts as a blank, so CRLF input
        // reads too.
        while (!rest.empty()) {
            const std::size_t newline = rest.find('\n');
            std::string_view line = rest.substr(0, newline);
            rest.remove_prefix(newline == std::string_view::npos ? rest.size() : newline + 1);
            ++number;
            const std::size_t first = line.find_first_not_of(" \t\r");
            if (first == std::string_view::npos || line[first] == '#') {
                continue;
            }
            // Trims both ends. find_last_not_of cannot fail here, because `first` found a
            // non-blank.
            line = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
            input.addTarget(line, TargetForm::Line, "line " + std::to_string(number) + ": ");
        }
    }
    // Without --home, the home must come from the log's own locator. Its label is then rebuilt
    // from the position with LOCATOR_LENGTH characters, not copied from the log.
    if (!options->home) {
        if (!options->log) {
            return usage("no home given: give --home LOCATOR");
        }
        if (!stations.home) {
            return usage("give --home LOCATOR: the log names no own locator");
        }
        request.home = *stations.home;
        request.homeLocator = QString::fromStdString(
            encodeUtf8(locatorAt(request.home.latitude, request.home.longitude, LOCATOR_LENGTH)));
    }
    request.targets = std::move(input.targets);

    const auto bytes = map::encodeBeamMap(request, *map::formatOf(options->output));
    // A picture that could not be encoded and a file that could not be written share one message
    // and status 1.
    const auto failure =
        bytes ? writeWholeFile(
                    options->output,
                    std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())))
              : std::optional<std::string>("the picture could not be encoded");
    if (failure) {
        messages.say("cannot write the map '" + escapedForTerminal(options->output) +
                     "': " + *failure);
        return finishOutput(out, messages, EXIT_PROBLEM, EXIT_PROBLEM);
    }
    // Targets left out make the status 1 even though the map was written.
    return finishOutput(out, messages, input.problems ? EXIT_PROBLEM : EXIT_OK, EXIT_PROBLEM);
}

}  // namespace velmoro::cli
