#include "cli/log_tool.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "cli/argument_reader.h"
#include "cli/output.h"
#include "core/text.h"
#include "logs/adif_distance.h"
#include "logs/adif_reader.h"
#include "logs/edi.h"

namespace velmoro::cli {

namespace {

constexpr int EXIT_OK = 0;       // the log was read and written
constexpr int EXIT_PROBLEM = 1;  // malformed data, an unreadable file, or a failed write
constexpr int EXIT_USAGE = 2;    // the command line itself was wrong
constexpr std::int64_t HUNDREDTHS = 100;

constexpr std::string_view USAGE =
    "Usage: velmoro-log adif [--home LOCATOR] [--recompute] [--antenna-azimuth] [FILE]\n"
    "       velmoro-log edi [--fix | --all] [FILE]\n";

constexpr std::string_view HELP =
    "\n"
    "Whole logs on the figures of the Velmoro utility. FILE, or standard input when it\n"
    "is missing or -, is read as it streams; the result goes to standard output,\n"
    "problems to standard error.\n"
    "\n"
    "adif: the ADIF log (ADI) with DISTANCE added to every record where both stations\n"
    "have a position, just before <EOR>; every other byte as it was. Positions come\n"
    "from LAT/LON (MY_LAT/MY_LON for the own station) when both are valid, else from\n"
    "GRIDSQUARE (MY_GRIDSQUARE), 4, 6 or 8 characters, 10 with GRIDSQUARE_EXT, at the\n"
    "centre of the cell it names; the own station last from --home. DISTANCE is km\n"
    "with one decimal on the WGS84 ellipsoid; with ANT_PATH L, the long way round the\n"
    "great circle on a sphere of mean radius 6371.0088 km.\n"
    "  --home LOCATOR     the own station where a record gives none\n"
    "  --recompute        write over an existing DISTANCE (it is kept otherwise)\n"
    "  --antenna-azimuth  also add ANT_AZ, the initial bearing in whole degrees 0 to\n"
    "                     359 (the long-path one for ANT_PATH L), where it is missing\n"
    "A record that cannot be measured is copied unchanged and named on standard\n"
    "error; a summary line follows. Malformed data is copied unchanged and named with\n"
    "its byte offset. An empty or blank DISTANCE or ANT_AZ is filled in where it\n"
    "stands; a position is read without the blanks around it.\n"
    "\n"
    "edi: checks the points of a REG1TEST (EDI) contest log by the IARU Region 1 rule:\n"
    "the distance between the centres of PWWLo and each received WWL at 111.2 km per\n"
    "degree, one point per kilometre commenced; a duplicate (D) scores 0, a contact\n"
    "without a valid six-character WWL 0 with a note. Prints one tab-separated row\n"
    "per contact whose points differ from the claimed ones or that cannot be scored\n"
    "(LINE CALL WWL KM CLAIMED COMPUTED NOTE), then the totals.\n"
    "  --all              a row for every contact\n"
    "  --fix              write the log instead, with each contact's points, CQSOP,\n"
    "                     CToSc where it equalled CQSOP, CODXC as CALL;WWL;POINTS\n"
    "                     unless it names the best contact already, and the\n"
    "                     [QSORecords;N] count of contact lines; every other byte\n"
    "                     as it was. A log without one valid PWWLo, with a contact\n"
    "                     line that cannot be read or without [QSORecords] is not\n"
    "                     fixed.\n"
    "\n"
    "Exit status: 0 when the log was read, 1 for malformed data, a file that cannot\n"
    "be read or output that cannot be written, 2 for a wrong command line.\n"
    "\n"
    "Examples:\n"
    "  $ velmoro-log adif --home JN61FV --antenna-azimuth station.adi > filled.adi\n"
    "  $ velmoro-log edi contest.edi\n"
    "  $ velmoro-log edi --fix contest.edi > corrected.edi\n";

struct LogOptions {
    enum class Format { Adif, Edi };
    Format format = Format::Adif;
    adif::DistanceOptions distance;
    bool fix = false;
    bool all = false;
    std::optional<std::string_view> file;
    bool help = false;
    bool version = false;
};

std::string counted(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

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

std::optional<LogOptions> parseLogOptions(std::span<const std::string_view> args,
                                          std::string& error) {
    LogOptions options;
    if (args.empty()) {
        error = "name the log's format: adif or edi";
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
        error = "unknown log format '" + escapedForTerminal(args[0]) + "': adif or edi";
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
        } else if (reader.is("--help", "-h")) {
            options.help = true;
        } else if (const OptionValue home = adif ? reader.value("--home") : OptionValue{}) {
            if (home.missing) {
                error = "--home needs a locator";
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
    return options;
}

/// Writes an ADIF log back with its distances, a piece at a time as the reader hands them out.
class AdifFiller {
public:
    AdifFiller(const adif::DistanceOptions& options, Output& out, Messages& messages)
        : options_(options), out_(out), messages_(messages), notMeasurable_(messages, "records") {}

    int run(std::FILE* in) {
        adif::AdifReader reader(
            [in](char* buffer, std::size_t size) { return std::fread(buffer, 1, size, in); });
        while (const adif::Piece* piece = reader.next()) {
            handle(*piece);
            if (!out_.flushIfFull()) {
                return EXIT_PROBLEM;
            }
        }
        if (std::ferror(in)) {
            messages_.say("error reading the log");
            status_ = EXIT_PROBLEM;
        }
        if (malformed_.unnamed() > 0) {
            messages_.say("and " + std::to_string(malformed_.unnamed()) +
                          " more malformed places; copied unchanged");
        }
        notMeasurable_.sayCounts();
        messages_.say(counted(records_, "record", "records") + ": " +
                      counted(written_, "distance", "distances") + " written, " +
                      std::to_string(kept_) + " kept, " + std::to_string(notMeasurableCount_) +
                      " not measurable");
        return status_;
    }

private:
    void handle(const adif::Piece& piece) {
        reportMalformed(piece.unit.malformed);
        switch (piece.kind) {
            case adif::Piece::Kind::Header:
                if (!piece.unit.endTag) {
                    fail("byte " + std::to_string(piece.offset) +
                         ": a header without <EOH> and no record after it; copied unchanged");
                }
                out_.append(piece.bytes);
                return;
            case adif::Piece::Kind::Text:
            case adif::Piece::Kind::PassThrough:
                out_.append(piece.bytes);
                return;
            case adif::Piece::Kind::Oversized: {
                const std::string limit =
                    piece.tooManyFields ? "more than " + std::to_string(adif::MAX_UNIT_FIELDS) + " fields"
                                        : "longer than " + std::to_string(adif::MAX_UNIT_BYTES) + " bytes";
                if (piece.header) {
                    fail("the header at byte " + std::to_string(piece.offset) + ": " + limit +
                         "; copied unchanged");
                } else {
                    ++records_;
                    fail("record " + std::to_string(records_) + " at byte " +
                         std::to_string(piece.offset) + ": " + limit + "; copied unchanged");
                }
                out_.append(piece.bytes);
                return;
            }
            case adif::Piece::Kind::Record:
                fill(piece);
                return;
        }
    }

    void fill(const adif::Piece& piece) {
        const adif::Unit& unit = piece.unit;
        ++records_;
        const std::string where =
            "record " + std::to_string(records_) + " (" +
            escapedForTerminal(adif::fieldData(unit, "CALL").value_or("?")) + ")";
        if (!unit.endTag) {
            fail(where + " at byte " + std::to_string(piece.offset + unit.fields.front().start) +
                 ": not ended by <EOR>; copied unchanged");
            out_.append(piece.bytes);
            return;
        }
        const adif::DistancePlan plan = adif::planDistance(unit, options_);
        adif::writeRecord(piece.bytes, unit, plan, out_.buffer());
        if (!plan.note.empty()) {
            notMeasurable_.say(where, escapedForTerminal(plan.note));
        }
        switch (plan.outcome) {
            case adif::DistancePlan::Outcome::Written:
                ++written_;
                break;
            case adif::DistancePlan::Outcome::Kept:
                ++kept_;
                break;
            case adif::DistancePlan::Outcome::NotMeasurable:
                ++notMeasurableCount_;
                notMeasurable_.say(where, "not measurable: " + escapedForTerminal(plan.problem));
                break;
        }
    }

    void reportMalformed(const adif::MalformedPlaces& places) {
        if (places.count == 0) {
            return;
        }
        status_ = EXIT_PROBLEM;
        malformed_.add(places, [&](const adif::Malformed& place) {
            messages_.say("byte " + std::to_string(place.offset) + ": " +
                          escapedForTerminal(adif::describe(place)) + "; copied unchanged");
        });
    }

    void fail(const std::string& message) {
        messages_.say(message);
        status_ = EXIT_PROBLEM;
    }

    adif::DistanceOptions options_;
    Output& out_;
    Messages& messages_;
    RepeatedProblems notMeasurable_;
    int status_ = EXIT_OK;
    adif::MalformedTally malformed_;
    std::uint64_t records_ = 0;
    std::uint64_t written_ = 0;
    std::uint64_t kept_ = 0;
    std::uint64_t notMeasurableCount_ = 0;
};

void appendHundredths(std::string& out, std::int64_t hundredths) {
    out += std::to_string(hundredths / HUNDREDTHS);
    out += hundredths % HUNDREDTHS < 10 ? ".0" : ".";
    out += std::to_string(hundredths % HUNDREDTHS);
}

/// A report row for a contact whose points differ from the claimed ones, or for every one.
void appendContactRow(std::string& row, std::size_t number, const edi::Line& read) {
    row += std::to_string(number) + '\t' + escapedForTerminal(read.fields[edi::Call]) + '\t' +
           escapedForTerminal(read.fields[edi::ReceivedWwl]) + '\t';
    if (read.score.scored) {
        appendHundredths(row, read.score.hundredthsKm);
    }
    row += '\t';
    row += read.claimedPoints ? std::to_string(*read.claimedPoints) : std::string();
    row += '\t' + std::to_string(read.score.points) + '\t' + read.score.note;
    if (!read.claimedPoints) {
        row += read.score.note.empty() ? "" : "; ";
        row += read.claimed == edi::Line::Claimed::TooLarge ? "claimed points too large to hold"
                                                             : "claimed points not a whole number";
    }
    row += '\n';
}

int runEdi(const LogOptions& options, std::FILE* in, Output& out, Messages& messages) {
    int status = EXIT_OK;
    edi::Reader reader;
    RepeatedProblems problems(messages, "lines");
    if (!options.fix) {
        out.append("# line\tcall\twwl\tkm\tclaimed\tcomputed\tnote\n");
    }
    // --fix writes the log once its totals are known, so it holds the log; a line too long to
    // hold means no fix, and then nothing more is held.
    std::string text;
    bool holding = options.fix;
    edi::LineReader lines(
        [in](char* buffer, std::size_t size) { return std::fread(buffer, 1, size, in); });
    edi::LogLine line;
    while (lines.next(line)) {
        const edi::Line read = line.tooLong ? reader.readTooLong() : reader.read(line.text);
        if (line.tooLong) {
            holding = false;
            text = std::string();
        } else if (holding) {
            text += line.lead;
            text += line.text;
            text += line.ending;
        }
        if (read.kind == edi::Line::Kind::Malformed) {
            problems.say("line " + std::to_string(line.number), escapedForTerminal(read.problem));
            status = EXIT_PROBLEM;
            continue;
        }
        // Without an own locator no contact is scored; that is said once, below.
        if (options.fix || read.kind != edi::Line::Kind::Contact || !reader.own()) {
            continue;
        }
        const bool agrees = read.claimedPoints && *read.claimedPoints == read.score.points &&
                            read.score.note.empty();
        if (agrees && !options.all) {
            continue;
        }
        appendContactRow(out.buffer(), line.number, read);
        out.flushIfFull();
    }
    problems.sayCounts();
    if (std::ferror(in)) {
        messages.say("error reading the log");
        return EXIT_PROBLEM;
    }

    if (!reader.own()) {
        const std::string why = reader.ownLocatorProblem();
        if (options.fix) {
            messages.say("not fixed: " + why + ", so no contact can be scored");
            return EXIT_PROBLEM;
        }
        if (reader.contactLines() > 0) {
            messages.say(why + ": no contact is scored");
            status = EXIT_PROBLEM;
        }
    }
    if (options.fix) {
        // A fix that cannot be sure changes nothing.
        if (const std::string why = reader.fixRefusal(); !why.empty()) {
            messages.say("not fixed: " + why);
            return EXIT_PROBLEM;
        }
    } else if (!reader.contactsSectionSeen()) {
        messages.say("the log has no [QSORecords] section");
        status = EXIT_PROBLEM;
    }
    const std::string claimedSum = reader.claimedSum() ? std::to_string(*reader.claimedSum())
                                                       : std::string("too large to hold");
    if (options.fix) {
        edi::Reader again;
        edi::Lines fixing(text);
        while (fixing.next(line)) {
            out.append(line.lead);
            out.append(edi::fixedLine(line.text, again.read(line.text), reader));
            out.append(line.ending);
            out.flushIfFull();
        }
        messages.say(counted(reader.contacts(), "contact", "contacts") + ": " + claimedSum +
                     " points claimed, " + std::to_string(reader.computedSum()) + " computed");
        return status;
    }

    const auto orNone = [](const std::optional<std::string>& value) {
        return value ? escapedForTerminal(*value) : std::string("none");
    };
    std::string& totals = out.buffer();
    totals += "contacts\t" + std::to_string(reader.contacts()) + '\n';
    totals += "claimed points (CQSOP)\t" + orNone(reader.claimedTotal()) + '\n';
    totals += "claimed points (sum of contacts)\t" + claimedSum + '\n';
    totals += "computed points\t" +
              (reader.own() ? std::to_string(reader.computedSum()) : std::string("none")) + '\n';
    totals += "best DX claimed (CODXC)\t" + orNone(reader.claimedBestDx()) + '\n';
    totals += "best DX computed\t" +
              (reader.bestDx().hundredthsKm >= 0 ? escapedForTerminal(edi::bestDxText(reader.bestDx()))
                                                  : std::string("none")) +
              '\n';
    return status;
}

}  // namespace

int runLogTool(std::span<const std::string_view> args, std::FILE* in, std::FILE* outStream,
               std::FILE* err) {
    Output out(outStream);
    Messages messages(err, "velmoro-log");
    std::string error;
    const auto options = parseLogOptions(args, error);
    if (!options) {
        messages.say(error);
        messages.write(USAGE);
        messages.write("Try 'velmoro-log --help' for more information.\n");
        return EXIT_USAGE;
    }
    if (options->help) {
        out.append(USAGE);
        out.append(HELP);
        return finishOutput(out, messages, EXIT_OK, EXIT_PROBLEM);
    }
    if (options->version) {
        out.append("velmoro-log " VELMORO_VERSION "\n");
        return finishOutput(out, messages, EXIT_OK, EXIT_PROBLEM);
    }

    std::FILE* log = in;
    if (options->file && *options->file != "-") {
        const std::string path(*options->file);
        log = std::fopen(path.c_str(), "rb");
        if (!log) {
            messages.say("cannot open '" + escapedForTerminal(path) + "': " +
                         std::strerror(errno));
            return EXIT_PROBLEM;
        }
    }
    int status = EXIT_OK;
    if (sameRegularFile(log, outStream)) {
        // Writing would feed the reading: the output would grow for as long as there is disk.
        std::string message = "standard input";
        if (log != in) {
            message = '\'';
            message += escapedForTerminal(*options->file);
            message += '\'';
        }
        message += ": input file is output file";
        messages.say(message);
        status = EXIT_PROBLEM;
    } else if (options->format == LogOptions::Format::Adif) {
        AdifFiller filler(options->distance, out, messages);
        status = filler.run(log);
    } else {
        status = runEdi(*options, log, out, messages);
    }
    if (log != in) {
        std::fclose(log);
    }
    return finishOutput(out, messages, status, EXIT_PROBLEM);
}

}  // namespace velmoro::cli
