/*
 * Implements velmoro-log's adif and edi commands and hands `check` to its own tool.
 * parseLogOptions turns the arguments into a LogOptions, refusing options of the other command and
 * combinations that do not go together. runLogTool then opens the log and picks one path:
 * AdifFiller streams an ADIF log piece by piece and writes it back with distances, runEdi reports
 * or fixes the points of an EDI log, and the two conversions pass the log to writeEntryFromAdif or
 * writeAdifFromEdi. Every path appends to one Output, tells problems through one Messages, and
 * ends in exit status 0, 1 or 2.
 */
#include "cli/log_tool.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "cli/argument_reader.h"
#include "cli/check_tool.h"
#include "cli/log_conversions.h"
#include "cli/output.h"
#include "cli/units_option.h"
#include "core/text.h"
#include "logs/adif_distance.h"
#include "logs/adif_reader.h"
#include "logs/edi.h"
#include "logs/log_text.h"

namespace velmoro::cli {

namespace {

// The exit statuses the help text's last paragraph promises; the text and these values must change
// together.
constexpr int EXIT_OK = 0;       // the log was read and written
constexpr int EXIT_PROBLEM = 1;  // malformed data, an unreadable file, or a failed write
constexpr int EXIT_USAGE = 2;    // the command line itself was wrong
// Distances arrive as whole hundredths of a kilometre, and appendHundredths splits them by this
// factor.
constexpr std::int64_t HUNDREDTHS = 100;

// Written to standard error after a command-line error, and to standard output for --help. In both
// cases CHECK_USAGE and USAGE_UNITS follow right after it, in that order.
constexpr std::string_view USAGE =
    "Usage: velmoro-log adif [--home LOCATOR] [--recompute] [--antenna-azimuth] [FILE]\n"
    "       velmoro-log adif --from-edi [FILE]\n"
    "       velmoro-log edi [--fix | --all] [FILE]\n"
    "       velmoro-log edi --from-adif [--band BAND] [--from TIME] [--to TIME]\n"
    "                       [--header FILE] [--call CALL] [--locator LOCATOR]\n"
    "                       [--contest NAME] [--section SECTION] [FILE]\n";

// After the usage lines of every command, check's included.
constexpr std::string_view USAGE_UNITS = "Every command also takes --units km|mi|nmi.\n";

// Printed only for --help, after the usage lines and before CHECK_HELP; it opens with a blank line
// to set it apart from them. Its options, defaults and exit statuses describe parseLogOptions and
// the run paths below, so a change to either means changing this text too.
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
    "adif --from-edi: the contacts of an EDI log as ADIF 3.1 records for a general\n"
    "logbook: CALL, QSO_DATE (the century from TDate), TIME_ON, BAND from PBand,\n"
    "MODE from the mode code (none for 0, 3, 4 and unknown codes, with a note),\n"
    "RST_SENT, STX, RST_RCVD, SRX, SRX_STRING for a received exchange, GRIDSQUARE,\n"
    "MY_GRIDSQUARE from PWWLo, STATION_CALLSIGN from PCall and DISTANCE as adif\n"
    "measures it. Duplicates (D) are written too, each with a note. Names and\n"
    "remarks become UTF-8: bytes that are not UTF-8 are read as ISO 8859-1.\n"
    "\n"
    "edi --from-adif: one band of an ADIF log as a REG1TEST (EDI) entry, scored as\n"
    "edi scores it, with CR LF line ends, the header totals, N for the first\n"
    "contact in each four-character square and of each ADIF DXCC, D and 0 points\n"
    "for a repeat of a call.\n"
    "  --band BAND        144, 432, 1.3G, 2m, 70cm, ...: the band, matched against\n"
    "                     BAND, or FREQ when BAND is missing (default: the one\n"
    "                     contest band the log is on)\n"
    "  --from TIME        the contest's start, such as 2026-05-02T14:00Z\n"
    "  --to TIME          its end, not included\n"
    "  --header FILE      REG1TEST header lines (TName=, PCall=, PWWLo=, PSect=,\n"
    "                     RName=, SPowe=, ...) and an optional [Remarks] section\n"
    "  --call CALL        PCall, over the header file; else STATION_CALLSIGN or\n"
    "                     OPERATOR of the log\n"
    "  --locator LOCATOR  PWWLo, six characters, over the header file; else\n"
    "                     MY_GRIDSQUARE of the log\n"
    "  --contest NAME     TName, over the header file\n"
    "  --section SECTION  PSect, over the header file\n"
    "A contact that cannot be entered is named and left out; a missing call or\n"
    "locator, contacts from another MY_GRIDSQUARE, or no contact on the band give no\n"
    "entry.\n"
    "\n"
    "  --units UNIT       km, mi or nmi: taken by every command and changing\n"
    "                     nothing, since ADIF's DISTANCE and EDI's distances and\n"
    "                     points are defined in km. velmoro-log does not read the\n"
    "                     variable VELMORO_UNITS.\n"
    "\n"
    "Exit status: 0 when the log was read, 1 for malformed data, a file that cannot\n"
    "be read or output that cannot be written, 2 for a wrong command line.\n"
    "\n"
    "Examples:\n"
    "  $ velmoro-log adif --home JN61FV --antenna-azimuth station.adi > filled.adi\n"
    "  $ velmoro-log edi contest.edi\n"
    "  $ velmoro-log edi --fix contest.edi > corrected.edi\n"
    "  $ velmoro-log edi --from-adif --band 144 --from 2026-05-02T14:00Z \\\n"
    "      --to 2026-05-03T14:00Z --header station.txt log.adi > 144.edi\n"
    "  $ velmoro-log adif --from-edi 144.edi > contest.adi\n";

// Everything parseLogOptions learns from the command line. format comes from the command word, and
// the flags of the other command stay false because the parser never reads them there. entry and
// headerFile are filled only by the --from-adif options, and firstEntryOption keeps the first of
// those given so that a misuse can be named.
struct LogOptions {
    enum class Format { Adif, Edi };
    Format format = Format::Adif;
    adif::DistanceOptions distance;
    bool fix = false;
    bool all = false;
    bool fromEdi = false;
    bool fromAdif = false;
    EntryRequest entry;
    std::optional<std::string_view> headerFile;
    std::string_view firstEntryOption;  ///< an option that goes with --from-adif, for messages
    std::optional<std::string_view> file;
    bool help = false;
    bool version = false;
};

// Joins a count and the word for it: counted(1, "record", "records") is "1 record" and counted(0,
// ...) is "0 records"; only exactly one takes the singular.
std::string counted(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

/// A grid locator given on the command line, at the centre of the cell it names.
std::optional<GridPosition> homeLocator(std::string_view text, std::string& error) {
    // The argument is checked as UTF-8 first, so the locator check and the message both work on
    // decoded text.
    const auto decoded = decodeUtf8(text);
    if (!decoded) {
        error = "--home: not valid UTF-8";
        return std::nullopt;
    }
    // A locator problem is described in grid form, naming the option and the value as given; error
    // is set only on failure.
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
    // Tried in this order; for each name, reader.value tells whether the reader stands on that
    // option and, if it does, gives its value.
    static constexpr std::array<std::string_view, 8> NAMES{
        "--band", "--from", "--to", "--header", "--call", "--locator", "--contest", "--section"};
    for (const std::string_view name : NAMES) {
        const OptionValue given = reader.value(name);
        if (!given) {
            continue;
        }
        // Set only for the first entry option, and set even when its value is missing or wrong, so
        // that the check after parsing can name the one given first.
        if (options.firstEntryOption.empty()) {
            options.firstEntryOption = name;
        }
        // Returning true with error set tells the caller the option was taken but the command line
        // is wrong; the caller stops at any non-empty error.
        if (given.missing) {
            error = std::string(name) + " needs a value";
            return true;
        }
        const std::string shown = std::string(name) + " '" + escapedForTerminal(given.text) + "'";
        convert::EntryOverrides& overrides = options.entry.overrides;
        if (name == "--band") {
            // findBand gives nothing for a text that names no contest band, and that empty result
            // is what the error test reads.
            options.entry.band = convert::findBand(given.text);
            if (!options.entry.band) {
                error = shown + ": no contest band from 50 MHz up, such as 144, 432, 1.3G or 23cm";
            }
        } else if (name == "--from" || name == "--to") {
            // The moment is stored even when it could not be read, since the error stops parsing
            // first. Whether --to comes after --from is checked only after the loop, once both are
            // known.
            const auto moment = convert::readWindowTime(given.text);
            if (!moment) {
                error = shown + ": not a moment in UTC such as 2026-05-02T14:00Z";
            }
            (name == "--from" ? options.entry.window.from : options.entry.window.to) = moment;
        } else if (name == "--header") {
            options.headerFile = given.text;
        } else if (name == "--locator") {
            // Both the exact length and a locator whose centre can be found are required, because
            // PWWLo holds six characters.
            if (given.text.size() != LOCATOR_LENGTH || !logtext::locatorCentre(given.text)) {
                error = shown + ": not a six-character locator, as an entry's PWWLo is";
            }
            overrides.locator = std::string(given.text);
        } else {
            // A line break would split a header line. An empty call is refused, while an empty
            // contest or section is let through.
            if (given.text.find_first_of("\r\n") != std::string_view::npos ||
                (name == "--call" && given.text.empty())) {
                error = shown + ": a header value cannot be empty or hold a line break";
            }
            // Picks the override the text goes into; only --call, --contest and --section can
            // reach this branch.
            std::optional<std::string>& value = name == "--call"      ? overrides.call
                                                : name == "--contest" ? overrides.contest
                                                                      : overrides.section;
            value = std::string(given.text);
        }
        return true;
    }
    // No name matched, so the caller goes on to report an unknown option.
    return false;
}

std::optional<LogOptions> parseLogOptions(std::span<const std::string_view> args,
                                          std::string& error) {
    LogOptions options;
    // check never reaches this point, because runLogTool takes it first.
    if (args.empty()) {
        error = "name a command: adif, edi or check";
        return std::nullopt;
    }
    // -h and -V as the first word are answered at once, with no command needed. After a command,
    // -h sets help but parsing goes on, so a wrong option after it still fails; -V there is an
    // unknown option.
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
    // Decides which options the branches below accept: an option of the other command falls
    // through to the unknown-option error.
    const bool adif = options.format == LogOptions::Format::Adif;
    ArgumentReader reader(args.subspan(1));
    while (reader.next()) {
        if (reader.isOperand()) {
            // A second operand is refused rather than ignored.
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
            // homeLocator sets error itself, so an empty result is returned with no message of
            // this function's own.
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
            error = acceptedUnitsProblem(units.missing ? std::nullopt
                                                       : std::optional<std::string_view>(units.text));
            // acceptedUnitsProblem gives an empty text for an accepted unit; a missing value is
            // passed to it as nothing.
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
    // These checks run once the whole line is read, so options may come in any order.
    if (options.fix && options.all) {
        error = "--all goes with the report, not with --fix";
        return std::nullopt;
    }
    if (options.fromAdif && (options.fix || options.all)) {
        error = std::string(options.fix ? "--fix" : "--all") +
                " goes with an EDI log, not with --from-adif";
        return std::nullopt;
    }
    // Names the first entry option given: `edi --band 144 log.edi` fails with "--band goes with
    // --from-adif".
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
    // Applies only when both ends are given. --to equal to --from is refused as well, which leaves
    // no moment in the window, since --to is not included.
    if (window.from && window.to && *window.to <= *window.from) {
        error = "--to must come after --from";
        return std::nullopt;
    }
    return options;
}

/// Writes an ADIF log back with its distances, a piece at a time as the reader hands them out.
class AdifFiller {
public:
    // notMeasurable_ groups its repeated reports under "records". The options are copied, while
    // out and messages are held by reference and must outlive the filler.
    AdifFiller(const adif::DistanceOptions& options, Output& out, Messages& messages)
        : options_(options), out_(out), messages_(messages), notMeasurable_(messages, "records") {}

    // The reader pulls the log through fread; each piece is handled and the output is flushed once
    // it is full. A failed flush ends the run at once with EXIT_PROBLEM, skipping the summary.
    int run(std::FILE* in) {
        adif::AdifReader reader(
            [in](char* buffer, std::size_t size) { return std::fread(buffer, 1, size, in); });
        while (const adif::Piece* piece = reader.next()) {
            handle(*piece);
            if (!out_.flushIfFull()) {
                return EXIT_PROBLEM;
            }
        }
        // A read error is checked only once the reader has stopped; it makes the status a problem,
        // but the summary is still told.
        if (std::ferror(in)) {
            messages_.say("error reading the log");
            status_ = EXIT_PROBLEM;
        }
        // Malformed places beyond those the tally named one by one are told as a single count.
        if (malformed_.unnamed() > 0) {
            messages_.say("and " + std::to_string(malformed_.unnamed()) +
                          " more malformed places; copied unchanged");
        }
        notMeasurable_.sayCounts();
        // Unmeasurable records are counted here but do not change the exit status. For example:
        // "10 records: 7 distances written, 2 kept, 1 not measurable".
        messages_.say(counted(records_, "record", "records") + ": " +
                      counted(written_, "distance", "distances") + " written, " +
                      std::to_string(kept_) + " kept, " + std::to_string(notMeasurableCount_) +
                      " not measurable");
        return status_;
    }

private:
    // Malformed places in any piece are told first, whatever its kind, and every kind is appended
    // to the output so no byte is dropped.
    void handle(const adif::Piece& piece) {
        reportMalformed(piece.unit.malformed);
        switch (piece.kind) {
            case adif::Piece::Kind::Header:
                // A header that never ended is still copied; only the status changes.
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
                // The limit the piece broke decides the wording, and the piece is still copied
                // unchanged.
                const std::string limit =
                    piece.tooManyFields ? "more than " + std::to_string(adif::MAX_UNIT_FIELDS) + " fields"
                                        : "longer than " + std::to_string(adif::MAX_UNIT_BYTES) + " bytes";
                if (piece.header) {
                    fail("the header at byte " + std::to_string(piece.offset) + ": " + limit +
                         "; copied unchanged");
                } else {
                    // An oversized record still takes a record number, so the numbers in later
                    // messages follow the records' order in the log.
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
        // Messages name a record by its number and its CALL, or ? when it has none.
        const std::string where =
            "record " + std::to_string(records_) + " (" +
            escapedForTerminal(adif::fieldData(unit, "CALL").value_or("?")) + ")";
        // Without <EOR> there is nothing to add fields before, so the record is copied as it came.
        // The byte given is the piece's offset plus its first field's start.
        if (!unit.endTag) {
            fail(where + " at byte " + std::to_string(piece.offset + unit.fields.front().start) +
                 ": not ended by <EOR>; copied unchanged");
            out_.append(piece.bytes);
            return;
        }
        // The plan decides the outcome and any note; writeRecord appends the record, with what the
        // plan adds, straight into the output buffer.
        const adif::DistancePlan plan = adif::planDistance(unit, options_);
        adif::writeRecord(piece.bytes, unit, plan, out_.buffer());
        // A note is told whatever the outcome, before any not-measurable line.
        if (!plan.note.empty()) {
            notMeasurable_.say(where, escapedForTerminal(plan.note));
        }
        // Each record that reaches this point lands in exactly one counter, so the three add up to
        // records_ less the oversized records and those not ended.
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

    // Any malformed place makes the run exit 1. The tally chooses which places are named through
    // the callback and keeps the rest for the count at the end.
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

    // Tells a message and marks the run failed, for problems that still let the bytes be copied.
    void fail(const std::string& message) {
        messages_.say(message);
        status_ = EXIT_PROBLEM;
    }

    adif::DistanceOptions options_;
    Output& out_;
    Messages& messages_;
    RepeatedProblems notMeasurable_;
    // Only ever raised to EXIT_PROBLEM, never set back.
    int status_ = EXIT_OK;
    adif::MalformedTally malformed_;
    // Records seen, oversized ones included; it numbers the messages.
    std::uint64_t records_ = 0;
    std::uint64_t written_ = 0;
    std::uint64_t kept_ = 0;
    std::uint64_t notMeasurableCount_ = 0;
};

// Writes hundredths with two decimals: 12345 gives "123" then "." then "45", so 123.45. 1205 gives
// "12", then ".0" because the remainder 5 is below 10, then "5", so 12.05.
void appendHundredths(std::string& out, std::int64_t hundredths) {
    out += std::to_string(hundredths / HUNDREDTHS);
    out += hundredths % HUNDREDTHS < 10 ? ".0" : ".";
    out += std::to_string(hundredths % HUNDREDTHS);
}

/// A report row for a contact whose points differ from the claimed ones, or for every one.
void appendContactRow(std::string& row, std::size_t number, const edi::Line& read) {
    // LINE, CALL and WWL; the two fields come from the file, so they are escaped for the terminal.
    row += std::to_string(number) + '\t' + escapedForTerminal(read.fields[edi::Call]) + '\t' +
           escapedForTerminal(read.fields[edi::ReceivedWwl]) + '\t';
    // KM stays empty for a contact that could not be scored, and the tab after it keeps the
    // columns in place.
    if (read.score.scored) {
        appendHundredths(row, read.score.hundredthsKm);
    }
    row += '\t';
    row += read.claimedPoints ? std::to_string(*read.claimedPoints) : std::string();
    row += '\t' + std::to_string(read.score.points) + '\t' + read.score.note;
    // A claim that could not be read leaves CLAIMED empty and says why in NOTE, after the score's
    // own note and a semicolon.
    if (!read.claimedPoints) {
        row += read.score.note.empty() ? "" : "; ";
        row += read.claimed == edi::Line::Claimed::TooLarge ? "claimed points too large to hold"
                                                             : "claimed points not a whole number";
    }
    row += '\n';
}

// One Reader reads the whole log and keeps what later lines and the totals depend on. Without
// --fix, contact rows stream out as lines come and the totals follow. With --fix, the log is held
// and written again once the totals are known.
int runEdi(const LogOptions& options, std::FILE* in, Output& out, Messages& messages) {
    int status = EXIT_OK;
    edi::Reader reader;
    RepeatedProblems problems(messages, "lines");
    if (!options.fix) {
        // The heading is written before any line is read, so it is there even when reading fails.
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
        // Every line, too long or not, goes through the same reader, so its state follows the
        // whole log.
        const edi::Line read = line.tooLong ? reader.readTooLong() : reader.read(line.text);
        if (line.tooLong) {
            holding = false;
            text = std::string();
        } else if (holding) {
            text += line.lead;
            text += line.text;
            text += line.ending;
        }
        // A malformed line is told and makes the exit status 1, but reading goes on.
        if (read.kind == edi::Line::Kind::Malformed) {
            problems.say("line " + std::to_string(line.number), escapedForTerminal(read.problem));
            status = EXIT_PROBLEM;
            continue;
        }
        // Without an own locator no contact is scored; that is said once, below.
        if (options.fix || read.kind != edi::Line::Kind::Contact || !reader.own()) {
            continue;
        }
        // A contact agrees only when a claim was read, equals the computed points, and the score
        // has no note. For example, claimed 512 and computed 512 with no note gives no row unless
        // --all is given.
        const bool agrees = read.claimedPoints && *read.claimedPoints == read.score.points &&
                            read.score.note.empty();
        if (agrees && !options.all) {
            continue;
        }
        // Rows go straight into the output buffer and are flushed as it fills.
        appendContactRow(out.buffer(), line.number, read);
        out.flushIfFull();
    }
    // Repeated problems are summed up before any read error or totals are told.
    problems.sayCounts();
    if (std::ferror(in)) {
        messages.say("error reading the log");
        return EXIT_PROBLEM;
    }

    // Without an own locator a fix is refused outright; the report counts it as a problem only
    // when the log has contact lines to score.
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
    // A claimed sum too large to hold is shown in words, both in the fix summary and in the
    // totals.
    const std::string claimedSum = reader.claimedSum() ? std::to_string(*reader.claimedSum())
                                                       : std::string("too large to hold");
    if (options.fix) {
        // A fresh Reader reads the held text again from its start and gives fixedLine each line's
        // reading in order, while the first reader supplies what only the whole log tells.
        edi::Reader again;
        edi::Lines fixing(text);
        while (fixing.next(line)) {
            out.append(line.lead);
            out.append(edi::fixedLine(line.text, again.read(line.text), reader));
            out.append(line.ending);
            out.flushIfFull();
        }
        // With --fix the standard output is the log itself, so the summary goes through messages.
        messages.say(counted(reader.contacts(), "contact", "contacts") + ": " + claimedSum +
                     " points claimed, " + std::to_string(reader.computedSum()) + " computed");
        return status;
    }

    // A value the log does not have is shown as none.
    const auto orNone = [](const std::optional<std::string>& value) {
        return value ? escapedForTerminal(*value) : std::string("none");
    };
    std::string& totals = out.buffer();
    totals += "contacts\t" + std::to_string(reader.contacts()) + '\n';
    totals += "claimed points (CQSOP)\t" + orNone(reader.claimedTotal()) + '\n';
    totals += "claimed points (sum of contacts)\t" + claimedSum + '\n';
    // Without an own locator no points were computed, so the row shows none rather than 0.
    totals += "computed points\t" +
              (reader.own() ? std::to_string(reader.computedSum()) : std::string("none")) + '\n';
    totals += "best DX claimed (CODXC)\t" + orNone(reader.claimedBestDx()) + '\n';
    // A negative hundredthsKm means no best DX was found.
    totals += "best DX computed\t" +
              (reader.bestDx().hundredthsKm >= 0 ? escapedForTerminal(edi::bestDxText(reader.bestDx()))
                                                  : std::string("none")) +
              '\n';
    return status;
}

/// `edi --from-adif`: the header file first, whole, then the log as it streams.
int runEntryFromAdif(const LogOptions& options, std::FILE* in, Output& out, Messages& messages) {
    // A copy of the parsed request, to which the header's name and text are added.
    EntryRequest request = options.entry;
    if (options.headerFile) {
        const std::string path(*options.headerFile);
        request.headerName = path;
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (!file) {
            messages.say("cannot open the header file '" + escapedForTerminal(path) +
                         "': " + std::strerror(errno));
            return EXIT_PROBLEM;
        }
        // The header is read whole and the file closed before the log is streamed, and it is
        // closed on a failed read too.
        const bool read = readWhole(file, request.headerText);
        std::fclose(file);
        if (!read) {
            messages.say("error reading the header file '" + escapedForTerminal(path) + "'");
            return EXIT_PROBLEM;
        }
    }
    // The converter's result only picks the exit status.
    return writeEntryFromAdif(request, in, out, messages) ? EXIT_OK : EXIT_PROBLEM;
}

/// `adif --from-edi`: the whole log, as `edi` reads it.
int runAdifFromEdi(std::FILE* in, Output& out, Messages& messages) {
    std::string text;
    // The EDI log is held whole before conversion, unlike the streamed adif and edi paths.
    if (!readWhole(in, text)) {
        messages.say("error reading the log");
        return EXIT_PROBLEM;
    }
    return writeAdifFromEdi(text, out, messages) ? EXIT_OK : EXIT_PROBLEM;
}

}  // namespace

int runLogTool(std::span<const std::string_view> args, std::FILE* in, std::FILE* outStream,
               std::FILE* err) {
    // check is handed over before any parsing, with the raw streams, because it has options of its
    // own.
    if (!args.empty() && args[0] == "check") {
        return runCheckTool(args.subspan(1), outStream, err);
    }
    Output out(outStream);
    Messages messages(err, "velmoro-log");
    std::string error;
    const auto options = parseLogOptions(args, error);
    // A wrong command line gets the error, every command's usage and a pointer to --help, all on
    // standard error, and exits 2.
    if (!options) {
        messages.say(error);
        messages.write(USAGE);
        messages.write(CHECK_USAGE);
        messages.write(USAGE_UNITS);
        messages.write("Try 'velmoro-log --help' for more information.\n");
        return EXIT_USAGE;
    }
    // Help and version go to standard output without opening any log; finishOutput receives both
    // statuses and returns the exit code.
    if (options->help) {
        out.append(USAGE);
        out.append(CHECK_USAGE);
        out.append(USAGE_UNITS);
        out.append(HELP);
        out.append(CHECK_HELP);
        return finishOutput(out, messages, EXIT_OK, EXIT_PROBLEM);
    }
    if (options->version) {
        out.append("velmoro-log " VELMORO_VERSION "\n");
        return finishOutput(out, messages, EXIT_OK, EXIT_PROBLEM);
    }

    // No FILE, or -, reads standard input; only a file opened here is closed at the end.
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
    // Checked before any byte is read or written.
    if (sameRegularFile(log, outStream)) {
        // Writing would feed the reading: the output would grow for as long as there is disk.
        std::string message = "standard input";
        // The file is named as given when it was opened here; otherwise the message speaks of
        // standard input.
        if (log != in) {
            message = '\'';
            message += escapedForTerminal(*options->file);
            message += '\'';
        }
        message += ": input file is output file";
        messages.say(message);
        status = EXIT_PROBLEM;
    } else if (options->fromEdi) {
        status = runAdifFromEdi(log, out, messages);
    } else if (options->fromAdif) {
        status = runEntryFromAdif(*options, log, out, messages);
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
