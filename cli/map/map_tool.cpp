#include "cli/map/map_tool.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "cli/argument_reader.h"
#include "cli/output.h"
#include "cli/output_file.h"
#include "cli/units_option.h"
#include "core/text.h"
#include "logs/adif_contacts.h"
#include "logs/edi_contacts.h"
#include "map/beam_map.h"

namespace velmoro::cli {

namespace {

constexpr int EXIT_OK = 0;       // the map was written with every target
constexpr int EXIT_PROBLEM = 1;  // a target or log line left out, or the map not written
constexpr int EXIT_USAGE = 2;    // the command line itself was wrong
constexpr int SMALLEST_SIZE = 200;
constexpr int LARGEST_SIZE = 10000;
constexpr std::size_t READ_BLOCK_BYTES = 1 << 16;

constexpr std::string_view USAGE =
    "Usage: velmoro-map --home LOCATOR [-o FILE] [--size PIXELS] [--range DISTANCE]\n"
    "                   [--units km|mi|nmi] [--grid] [--long-path] [--greyline [TIME]]\n"
    "                   [--log FILE] [TARGET ...]\n";

constexpr std::string_view HELP =
    "\n"
    "Draws the world as seen from LOCATOR on an azimuthal equidistant map: every\n"
    "straight line from the centre is a great circle, its direction the beam heading\n"
    "and its length the distance. Each TARGET, a locator or LOCATOR=LABEL, gets a red\n"
    "path from the centre, a point and its label. Without TARGETs (or with -) they\n"
    "come from standard input, one a line (LOCATOR LABEL too); --log takes them from\n"
    "a log instead. A label with no free place beside its point is left out, and\n"
    "the title counts those left out.\n"
    "\n"
    "  --home LOCATOR   the station, 4, 6, 8 or 10 characters (a log's own when not\n"
    "                   given)\n"
    "  -o, --output FILE  the map, as .png, .svg or .pdf by its extension\n"
    "                   (default beam-map.png); a file is replaced only once the\n"
    "                   new one is complete, a FIFO or device is written into\n"
    "  --size PIXELS    width and height, 200 to 10000 (default 1000)\n"
    "  --range DISTANCE the distance at the rim, in the unit of --units (default:\n"
    "                   out to the antipode)\n"
    "  --units UNIT     km (the default), mi (statute miles, 1.609344 km) or nmi\n"
    "                   (nautical miles, 1.852 km): --range, the range rings and\n"
    "                   their labels, the scale bar and the title; the environment\n"
    "                   variable VELMORO_UNITS gives the default, --units wins\n"
    "  --grid           the Maidenhead fields with their names, and the squares\n"
    "                   named (JN61) on ranges up to 3000 km\n"
    "  --long-path      also each long path, dashed\n"
    "  --greyline [YYYY-MM-DDTHH:MMZ]  the night side shaded at that moment (default:\n"
    "                   now), the twilight band lighter, the terminator as a line and\n"
    "                   the point where the sun stands overhead\n"
    "  --log FILE       the contacted stations of an ADIF or EDI log\n"
    "  -h, --help       show this help and exit\n"
    "  -V, --version    show the version and exit\n"
    "\n"
    "Land and borders: Natural Earth (public domain), by way of world-atlas (ISC).\n"
    "\n"
    "Exit status: 0 when the map was written with every target, 1 when a target or a\n"
    "log line was left out or the map could not be written, 2 for a wrong command\n"
    "line.\n"
    "\n"
    "Examples:\n"
    "  $ velmoro-map --home JN61FV -o rome.png IO91WM=London FN20XR=New\\ York\n"
    "  $ velmoro-map --home JN61FV --long-path --grid -o rome.pdf PM95TQ\n"
    "  $ velmoro-map --log station.adi -o contacts.svg\n"
    "  $ velmoro-map --home FN31PR --units mi --range 500 -o vhf.png FN20XR\n"
    "  $ velmoro-map --home JN61FV --greyline 2026-12-21T16:00Z -o dusk.png \\\n"
    "        QF56OD=Sydney\n";

struct MapOptions {
    std::optional<std::string_view> home;
    std::string output = "beam-map.png";  ///< the bytes of the path as given
    int size = 1000;
    std::optional<double> range;  ///< in the unit of --units
    std::optional<std::string_view> units;
    bool grid = false;
    bool longPath = false;
    std::optional<std::string_view> log;
    std::optional<UtcTime> greyline;
    std::vector<std::string_view> targets;
    bool readStandardInput = false;
    bool help = false;
    bool version = false;
};

std::optional<MapOptions> parseMapOptions(std::span<const std::string_view> args,
                                          std::string& error) {
    MapOptions options;
    ArgumentReader reader(args);
    // An option's value, or nothing with the error set when it is missing.
    auto valueOf = [&](const OptionValue& option) -> std::optional<std::string_view> {
        if (option.missing) {
            error = std::string(reader.current()) + " needs a value";
            return std::nullopt;
        }
        return option.text;
    };
    while (reader.next()) {
        if (reader.isStandardInput()) {
            options.readStandardInput = true;
        } else if (reader.isOperand()) {
            options.targets.push_back(reader.current());
        } else if (reader.is("--help", "-h")) {
            options.help = true;
        } else if (reader.is("--version", "-V")) {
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
            options.home = valueOf(home);
            if (!options.home) {
                return std::nullopt;
            }
        } else if (const OptionValue output = reader.is("-o") ? reader.value("-o")
                                                                : reader.value("--output")) {
            const auto path = valueOf(output);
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
            const auto text = valueOf(sizeOption);
            if (!text) {
                return std::nullopt;
            }
            int size = 0;
            const auto [end, failed] = std::from_chars(text->data(), text->data() + text->size(), size);
            if (failed != std::errc() || end != text->data() + text->size() || size < SMALLEST_SIZE ||
                size > LARGEST_SIZE) {
                error = "--size takes a whole number of pixels from 200 to 10000, not '" +
                        escapedForTerminal(*text) + "'";
                return std::nullopt;
            }
            options.size = size;
        } else if (const OptionValue range = reader.value("--range")) {
            const auto text = valueOf(range);
            if (!text) {
                return std::nullopt;
            }
            double distance = 0;
            const auto [end, failed] = std::from_chars(
                text->data(), text->data() + text->size(), distance, std::chars_format::fixed);
            if (failed != std::errc() || end != text->data() + text->size() || !(distance > 0) ||
                !std::isfinite(distance)) {
                error = "--range takes a distance above 0, not '" + escapedForTerminal(*text) + "'";
                return std::nullopt;
            }
            options.range = distance;
        } else if (const OptionValue units = reader.value("--units")) {
            options.units = valueOf(units);
            if (!options.units) {
                return std::nullopt;
            }
        } else if (const OptionValue log = reader.value("--log")) {
            options.log = valueOf(log);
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

/// A grid locator of 4, 6, 8 or 10 characters at the centre of its cell, or what is wrong.
std::optional<GridPosition> locatorPosition(std::string_view text, std::string& problem) {
    const auto decoded = decodeUtf8(text);
    if (!decoded) {
        problem = "not valid UTF-8";
        return std::nullopt;
    }
    if (const auto found = findGridLocatorProblem(*decoded)) {
        problem = quoted(*decoded) + ": " + describeLocatorProblem(*found, LocatorForm::Grid);
        return std::nullopt;
    }
    return gridCentre(*decoded);
}

/// A target as LOCATOR or LOCATOR=LABEL; the label defaults to the locator.
std::optional<map::MapTarget> readTarget(std::string_view text, std::string& problem) {
    const std::size_t equals = text.find('=');
    const std::string_view locator = text.substr(0, equals);
    const auto position = locatorPosition(locator, problem);
    if (!position) {
        return std::nullopt;
    }
    const std::string_view label =
        equals == std::string_view::npos ? locator : text.substr(equals + 1);
    QString shown = QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()));
    if (equals == std::string_view::npos) {
        shown = shown.toUpper();
    }
    return map::MapTarget{*position, shown};
}

QString labelOf(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())).trimmed();
}

/// Collects what the map shows, with a message for each thing left out.
class MapInput {
public:
    explicit MapInput(Messages& messages) : messages_(messages) {}

    void addTarget(std::string_view text, const std::string& where) {
        std::string problem;
        if (auto target = readTarget(text, problem)) {
            targets.push_back(std::move(*target));
        } else {
            leaveOut(where + "target " + problem);
        }
    }

    /// Reads a log's stations; false when it cannot be read.
    bool readLog(std::FILE* log) {
        std::string start(READ_BLOCK_BYTES, '\0');
        start.resize(std::fread(start.data(), 1, start.size(), log));
        if (edi::isEdiLog(start)) {
            readEdi(log, std::move(start));
        } else {
            readAdif(log, std::move(start));
        }
        return !std::ferror(log);
    }

    void leaveOut(const std::string& message) {
        messages_.say(message + "; left out");
        problems = true;
    }

    std::optional<GridPosition> logHome;
    std::vector<map::MapTarget> targets;
    bool problems = false;

private:
    void readAdif(std::FILE* log, std::string start) {
        logs::AdifContactReader reader(
            [log](char* buffer, std::size_t size) { return std::fread(buffer, 1, size, log); },
            std::move(start));
        adif::MalformedTally malformed;
        while (const adif::Piece* piece = reader.next()) {
            malformed.add(piece->unit.malformed, [&](const adif::Malformed& place) {
                leaveOut("log byte " + std::to_string(place.offset) + ": " +
                         escapedForTerminal(adif::describe(place)));
            });
            const logs::Contact* contact = reader.contact();
            if (contact == nullptr) {
                continue;
            }
            if (piece->kind == adif::Piece::Kind::Oversized) {
                leaveOut("log record " + std::to_string(contact->number) + " at byte " +
                         std::to_string(piece->offset) + ": too long to read");
                continue;
            }
            const std::string_view call = contact->written(logs::Field::Call);
            const std::string where = "log record " + std::to_string(contact->number) + " (" +
                                      escapedForTerminal(call) + "): ";
            if (!piece->unit.endTag) {
                leaveOut(where + "not ended by <EOR>");
                continue;
            }
            // The first record's own position is the map's centre when --home is not given.
            if (!logHome && contact->own) {
                logHome = contact->own;
            }
            if (contact->other) {
                targets.push_back({*contact->other, labelOf(call)});
            } else {
                leaveOut(where + escapedForTerminal(logs::describe(
                                     problemOf(*contact, logs::Problem::Kind::NoOtherPosition))));
            }
        }
        if (malformed.unnamed() > 0) {
            leaveOut("log: and " + std::to_string(malformed.unnamed()) + " more malformed places");
        }
    }

    void readEdi(std::FILE* log, std::string start) {
        // The map places the contacts; their points are no part of it.
        logs::EdiContactReader reader(
            [log](char* buffer, std::size_t size) { return std::fread(buffer, 1, size, log); },
            std::move(start), edi::MAX_LINE_BYTES, edi::Reader::Scoring::Skip);
        while (reader.next()) {
            const std::string where = "log line " + std::to_string(reader.line().number) + ": ";
            if (reader.read().kind == edi::Line::Kind::Malformed) {
                leaveOut(where + escapedForTerminal(reader.read().problem));
            } else if (const logs::Contact* contact = reader.contact()) {
                // The station worked is where the contest scores it: a six-character WWL.
                if (contact->other) {
                    targets.push_back(
                        {*contact->other, labelOf(contact->written(logs::Field::Call))});
                } else {
                    leaveOut(where + escapedForTerminal(logs::describe(problemOf(
                                         *contact, logs::Problem::Kind::NotSixCharacters))));
                }
            }
        }
        if (!logHome) {
            logHome = reader.log().own();
        }
    }

    /// The contact's problem of that kind, which it has.
    static const logs::Problem& problemOf(const logs::Contact& contact, logs::Problem::Kind kind) {
        std::size_t i = 0;
        while (i + 1 < contact.problemCount() && contact.problem(i).kind != kind) {
            ++i;
        }
        return contact.problem(i);
    }

    Messages& messages_;
};

}  // namespace

bool readLogStations(std::FILE* log, Messages& messages, LogStations& stations) {
    MapInput input(messages);
    const bool read = input.readLog(log);
    stations = {input.logHome, std::move(input.targets), input.problems};
    return read;
}

int runMapTool(std::span<const std::string_view> args, std::FILE* in, std::FILE* outStream,
               std::FILE* err, bool inputIsTerminal) {
    Output out(outStream);
    Messages messages(err, "velmoro-map");
    std::string error;
    const auto options = parseMapOptions(args, error);
    auto usage = [&](const std::string& message) {
        messages.say(message);
        messages.write(USAGE);
        messages.write("Try 'velmoro-map --help' for more information.\n");
        return EXIT_USAGE;
    };
    if (!options) {
        return usage(error);
    }
    if (options->help) {
        out.append(USAGE);
        out.append(HELP);
        return finishOutput(out, messages, EXIT_OK, EXIT_PROBLEM);
    }
    if (options->version) {
        out.append("velmoro-map " VELMORO_VERSION "\n");
        return finishOutput(out, messages, EXIT_OK, EXIT_PROBLEM);
    }

    map::MapRequest request;
    if (const std::string problem = chooseDistanceUnit(options->units, unitsVariable(), request.unit);
        !problem.empty()) {
        return usage(problem);
    }
    request.size = options->size;
    if (options->range) {
        request.rangeKm = *options->range * kilometresPer(request.unit);
    }
    request.grid = options->grid;
    request.longPath = options->longPath;
    request.greyline = options->greyline;
    if (options->home) {
        std::string problem;
        const auto home = locatorPosition(*options->home, problem);
        if (!home) {
            return usage("--home " + problem);
        }
        request.home = *home;
        request.homeLocator = QString::fromUtf8(options->home->data(),
                                             static_cast<qsizetype>(options->home->size()))
                               .toUpper();
    }

    MapInput input(messages);
    for (std::size_t i = 0; i < options->targets.size(); ++i) {
        input.addTarget(options->targets[i], "argument " + std::to_string(i + 1) + ": ");
    }
    if (options->log) {
        const std::string path(*options->log);
        std::FILE* log = std::fopen(path.c_str(), "rb");
        const bool read = log && input.readLog(log);
        if (log) {
            std::fclose(log);
        }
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
        while (!rest.empty()) {
            const std::size_t newline = rest.find('\n');
            std::string_view line = rest.substr(0, newline);
            rest.remove_prefix(newline == std::string_view::npos ? rest.size() : newline + 1);
            ++number;
            const std::size_t first = line.find_first_not_of(" \t\r");
            if (first == std::string_view::npos || line[first] == '#') {
                continue;
            }
            line = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
            // A line holds LOCATOR, LOCATOR=LABEL or LOCATOR LABEL.
            std::string target(line);
            const std::size_t blank = target.find_first_of(" \t");
            if (target.find('=') == std::string::npos && blank != std::string::npos) {
                target = target.substr(0, blank) + "=" +
                         target.substr(target.find_first_not_of(" \t", blank));
            }
            input.addTarget(target, "line " + std::to_string(number) + ": ");
        }
    }
    if (!options->home) {
        if (!options->log) {
            return usage("no home given: give --home LOCATOR");
        }
        if (!input.logHome) {
            return usage("give --home LOCATOR: the log names no own locator");
        }
        request.home = *input.logHome;
        request.homeLocator = QString::fromStdString(
            encodeUtf8(locatorAt(request.home.latitude, request.home.longitude, LOCATOR_LENGTH)));
    }
    request.targets = std::move(input.targets);

    const auto bytes = map::encodeBeamMap(request, *map::formatOf(options->output));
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
    return finishOutput(out, messages, input.problems ? EXIT_PROBLEM : EXIT_OK, EXIT_PROBLEM);
}

}  // namespace velmoro::cli
