#include "cli/log_tool.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "cli/argument_reader.h"
#include "cli/output.h"
#include "core/text.h"
#include "logs/adif_distance.h"
#include "logs/edi.h"

namespace velmoro::cli {

namespace {

constexpr int EXIT_OK = 0;       // the log was read and written
constexpr int EXIT_PROBLEM = 1;  // malformed data, an unreadable file, or a failed write
constexpr int EXIT_USAGE = 2;    // the command line itself was wrong
constexpr std::size_t READ_BLOCK_BYTES = 1 << 16;
constexpr long HUNDREDTHS = 100;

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
    "its byte offset.\n"
    "\n"
    "edi: checks the points of a REG1TEST (EDI) contest log by the IARU Region 1 rule:\n"
    "the distance between the centres of PWWLo and each received WWL at 111.2 km per\n"
    "degree, one point per kilometre commenced; a duplicate (D) scores 0, a contact\n"
    "without a valid six-character WWL 0 with a note. Prints one tab-separated row\n"
    "per contact whose points differ from the claimed ones or that cannot be scored\n"
    "(LINE CALL WWL KM CLAIMED COMPUTED NOTE), then the totals.\n"
    "  --all              a row for every contact\n"
    "  --fix              write the log instead, with each contact's points, CQSOP,\n"
    "                     CODXC, CToSc where it equalled CQSOP, and the\n"
    "                     [QSORecords;N] count computed; every other byte as it was\n"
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

/// Reads an ADIF log in blocks and writes it back with its distances, holding one record at a
/// time.
class AdifFiller {
public:
    AdifFiller(const adif::DistanceOptions& options, std::FILE* in, Output& out,
               Messages& messages)
        : options_(options), in_(in), out_(out), messages_(messages), block_(READ_BLOCK_BYTES) {}

    int run() {
        while (true) {
            if (!fill()) {
                break;
            }
            if (!out_.flushIfFull()) {
                return EXIT_PROBLEM;
            }
        }
        if (std::ferror(in_)) {
            messages_.say("error reading the log");
            status_ = EXIT_PROBLEM;
        }
        messages_.say(counted(records_, "record", "records") + ": " +
                      counted(written_, "distance", "distances") + " written, " +
                      std::to_string(kept_) + " kept, " + std::to_string(notMeasurable_) +
                      " not measurable");
        return status_;
    }

private:
    /// Reads and writes the next unit, or the next part of one too long to hold; false at the end.
    bool fill() {
        if (!headerDecided_) {
            if (held_.size() == pos_ && !endOfInput_) {
                return readMore();
            }
            header_ = adif::startsWithHeader(std::string_view(held_).substr(pos_));
            headerDecided_ = true;
        }
        std::string_view rest = std::string_view(held_).substr(pos_);
        if (dataToCopy_ > 0) {
            const std::size_t take = std::min(dataToCopy_, rest.size());
            out_.append(rest.substr(0, take));
            pos_ += take;
            dataToCopy_ -= take;
            if (dataToCopy_ > 0 && endOfInput_) {
                malformed(heldOffset_ + pos_, "a field runs past the end of the input");
                return false;
            }
            return dataToCopy_ == 0 || readMore();
        }
        if (rest.empty() && endOfInput_) {
            return false;
        }
        if (adif::readUnit(rest, header_, endOfInput_, unit_)) {
            handleUnit(rest.substr(0, unit_.length));
            pos_ += unit_.length;
            return true;
        }
        if (rest.size() > MAX_RECORD_BYTES) {
            copyTooLong(rest);
            return true;
        }
        return readMore();
    }

    /// Appends the next block of input to what is held; false when there is no more.
    bool readMore() {
        held_.erase(0, pos_);
        heldOffset_ += pos_;
        pos_ = 0;
        const std::size_t got = std::fread(block_.data(), 1, block_.size(), in_);
        if (got == 0) {
            endOfInput_ = true;
        }
        held_.append(block_.data(), got);
        return true;
    }

    void malformed(std::uint64_t offset, std::string_view reason) {
        messages_.say("byte " + std::to_string(offset) + ": " + escapedForTerminal(reason) +
                      "; copied unchanged");
        status_ = EXIT_PROBLEM;
    }

    /// A record longer than can be held: what is read of it goes out unchanged, and so does the
    /// rest of it as it comes.
    void copyTooLong(std::string_view rest) {
        if (!passingThrough_) {
            ++records_;
            messages_.say("record " + std::to_string(records_) + " at byte " +
                          std::to_string(heldOffset_ + pos_) + ": longer than " +
                          std::to_string(MAX_RECORD_BYTES) + " bytes; copied unchanged");
            status_ = EXIT_PROBLEM;
            passingThrough_ = true;
        }
        const adif::Progress progress = adif::readProgress(rest);
        const std::size_t take = progress.dataLeft > 0 ? rest.size() : progress.resumeAt;
        out_.append(rest.substr(0, take));
        pos_ += take;
        dataToCopy_ = progress.dataLeft;
        if (take == 0) {
            readMore();
        }
    }

    void handleUnit(std::string_view bytes) {
        const std::uint64_t start = heldOffset_ + pos_;
        for (const adif::Malformed& problem : unit_.malformed) {
            malformed(start + problem.offset, problem.reason);
        }
        if (header_ || passingThrough_) {
            if (header_ && !unit_.endTag) {
                malformed(start, "a header without <EOH>");
            }
            out_.append(bytes);
            header_ = false;
            passingThrough_ = false;
            return;
        }
        if (unit_.fields.empty() && !unit_.endTag) {
            out_.append(bytes);  // text after the last record
            return;
        }
        ++records_;
        const std::string call = escapedForTerminal(adif::fieldData(unit_, "CALL").value_or("?"));
        if (!unit_.endTag) {
            messages_.say("record " + std::to_string(records_) + " (" + call + ") at byte " +
                          std::to_string(start + unit_.fields.front().start) +
                          ": not ended by <EOR>; copied unchanged");
            status_ = EXIT_PROBLEM;
            out_.append(bytes);
            return;
        }
        const adif::DistancePlan plan = adif::planDistance(unit_, options_);
        adif::writeRecord(bytes, unit_, plan, out_.buffer());
        switch (plan.outcome) {
            case adif::DistancePlan::Outcome::Written:
                ++written_;
                break;
            case adif::DistancePlan::Outcome::Kept:
                ++kept_;
                break;
            case adif::DistancePlan::Outcome::NotMeasurable:
                ++notMeasurable_;
                messages_.say("record " + std::to_string(records_) + " (" + call +
                              "): not measurable: " + escapedForTerminal(plan.problem));
                break;
        }
    }

    adif::DistanceOptions options_;
    std::FILE* in_;
    Output& out_;
    Messages& messages_;
    std::vector<char> block_;
    std::string held_;            // the unit being read, and what follows it
    std::size_t pos_ = 0;         // where that unit starts in held_
    std::uint64_t heldOffset_ = 0;  // the input's byte offset of held_[0]
    bool endOfInput_ = false;
    bool headerDecided_ = false;
    bool header_ = false;
    bool passingThrough_ = false;  // within a record too long to hold
    std::size_t dataToCopy_ = 0;   // of a field in such a record
    adif::Unit unit_;
    int status_ = EXIT_OK;
    std::size_t records_ = 0;
    std::size_t written_ = 0;
    std::size_t kept_ = 0;
    std::size_t notMeasurable_ = 0;
};

/// The whole input: a contest log is small, and --fix needs its totals before its header.
bool readAll(std::FILE* in, std::string& text) {
    std::vector<char> block(READ_BLOCK_BYTES);
    while (const std::size_t got = std::fread(block.data(), 1, block.size(), in)) {
        text.append(block.data(), got);
    }
    return !std::ferror(in);
}

void appendHundredths(std::string& out, long hundredths) {
    out += std::to_string(hundredths / HUNDREDTHS);
    out += hundredths % HUNDREDTHS < 10 ? ".0" : ".";
    out += std::to_string(hundredths % HUNDREDTHS);
}

/// Calls the function for each line without its line ending, and the ending apart.
template <typename Visit>
void forEachLine(std::string_view text, Visit visit) {
    std::size_t number = 0;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        std::size_t endingLength = newline == std::string_view::npos ? 0 : 1;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
            ++endingLength;
        }
        visit(++number, line, text.substr(line.size(), endingLength));
        text.remove_prefix(line.size() + endingLength);
    }
}

int runEdi(const LogOptions& options, std::FILE* in, Output& out, Messages& messages) {
    std::string text;
    if (!readAll(in, text)) {
        messages.say("error reading the log");
        return EXIT_PROBLEM;
    }
    int status = EXIT_OK;
    edi::Reader reader;
    if (!options.fix) {
        out.append("# line\tcall\twwl\tkm\tclaimed\tcomputed\tnote\n");
    }
    forEachLine(text, [&](std::size_t number, std::string_view line, std::string_view) {
        const edi::Line read = reader.read(line);
        if (read.kind == edi::Line::Kind::Malformed) {
            messages.say("line " + std::to_string(number) + ": " + read.problem);
            status = EXIT_PROBLEM;
            return;
        }
        if (options.fix || read.kind != edi::Line::Kind::Contact) {
            return;
        }
        const bool agrees = read.claimedPoints && *read.claimedPoints == read.score.points &&
                            read.score.note.empty();
        if (agrees && !options.all) {
            return;
        }
        std::string& row = out.buffer();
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
            row += "claimed points not a whole number";
        }
        row += '\n';
        out.flushIfFull();
    });

    if (options.fix) {
        edi::Reader again;
        forEachLine(text, [&](std::size_t, std::string_view line, std::string_view ending) {
            out.append(edi::fixedLine(line, again.read(line), reader));
            out.append(ending);
            out.flushIfFull();
        });
        messages.say(std::to_string(reader.contacts()) + " contacts: " +
                     std::to_string(reader.claimedSum()) + " points claimed, " +
                     std::to_string(reader.computedSum()) + " computed");
        return status;
    }

    const auto orNone = [](const std::optional<std::string>& value) {
        return value ? escapedForTerminal(*value) : std::string("none");
    };
    std::string& totals = out.buffer();
    totals += "contacts\t" + std::to_string(reader.contacts()) + '\n';
    totals += "claimed points (CQSOP)\t" + orNone(reader.claimedTotal()) + '\n';
    totals += "claimed points (sum of contacts)\t" + std::to_string(reader.claimedSum()) + '\n';
    totals += "computed points\t" + std::to_string(reader.computedSum()) + '\n';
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
    if (options->format == LogOptions::Format::Adif) {
        AdifFiller filler(options->distance, log, out, messages);
        status = filler.run();
    } else {
        status = runEdi(*options, log, out, messages);
    }
    if (log != in) {
        std::fclose(log);
    }
    return finishOutput(out, messages, status, EXIT_PROBLEM);
}

}  // namespace velmoro::cli
