/*
 * Runs velmoro-path: runPathTool parses the options, answers help and version, then either
 * computes one record from the operands or streams records from standard input. In batch mode
 * LineReader cuts the input into bounded lines. BatchProcessor then decodes each line, upper-cases
 * locators, splits the fields and appends the fields and Calculator's columns to the output
 * buffer, collecting per-line messages. runBatch writes those messages only after flushing the
 * output, so the two streams stay in order. Every run that gets past the command line ends through
 * finish, which turns a failed write into a failed status.
 */
#include "cli/path/path_tool.h"

#include <vector>

#include "cli/output.h"
#include "cli/units_option.h"
#include "core/constants.h"
#include "core/locator.h"

namespace velmoro::cli {

namespace {

// Printed to standard error after a command-line problem, and to standard output ahead of HELP for
// --help.
constexpr std::string_view USAGE =
    "Usage: velmoro-path [--long-path] [--rotctl] LOCATOR1 LOCATOR2\n"
    "       velmoro-path --contest | --wgs84 LOCATOR1 LOCATOR2\n"
    "       velmoro-path --to-latlon LOCATOR\n"
    "       velmoro-path --to-locator [--precision 4|6|8] LATITUDE LONGITUDE\n"
    "       velmoro-path --sun [--date YYYY-MM-DD] LOCATOR1 LOCATOR2\n"
    "       velmoro-path [OPTIONS] [-] < RECORDS\n"
    "Options for distances: --units km|mi|nmi\n";

constexpr std::string_view HELP =
    "\n"
    "Great-circle distance in whole kilometres and antenna bearing in whole degrees\n"
    "clockwise from north, from LOCATOR1 (where the antenna stands) to LOCATOR2 (where\n"
    "it should point), with the figures of the Velmoro utility window. A locator is a\n"
    "Maidenhead grid locator of 6 characters, such as JN45LL; 4 characters stand for\n"
    "subsquare LL of that square. Lower case is accepted.\n"
    "\n"
    "With two locators, prints KM<TAB>AZ.\n"
    "Without them, or with -, reads records from standard input, one per line, their\n"
    "fields separated by blanks or tabs; blank lines and lines starting with # are\n"
    "skipped, and so is a byte-order mark at the start. Prints each record's fields\n"
    "(locators upper-cased) and its results, tab-separated, in input order; a record\n"
    "with an invalid field shows ?????? in its results. Errors go to standard error\n"
    "with their line number; every write is checked.\n"
    "\n"
    "Options:\n"
    "  --long-path      add the long path: KM AZ LONG_KM LONG_AZ, the long way round\n"
    "                   the same great circle; LONG_AZ is the bearing shown plus 180,\n"
    "                   modulo 360 (180 for two identical locators, which show 0)\n"
    "  --contest        instead, the IARU Region 1 VHF/UHF contest distance between\n"
    "                   the locators' centres, 111.2 km per degree, cut to two\n"
    "                   decimals, and the points: one per kilometre commenced, so\n"
    "                   POINTS is always the whole km printed plus one (KM POINTS)\n"
    "  --wgs84          instead, the geodesic on the WGS84 ellipsoid between the\n"
    "                   locators' centres: km and initial bearing, one decimal each\n"
    "  --to-latlon      print the latitude and longitude of a locator's centre, six\n"
    "                   decimals, north and east positive (LAT LON)\n"
    "  --to-locator     print the locator of a point: LATITUDE -90 to 90 and\n"
    "                   LONGITUDE -180 to 180, decimal degrees, north and east positive\n"
    "  --precision N    characters of the locator --to-locator prints: 4, 6 (the\n"
    "                   default) or 8\n"
    "  --sun            instead, sunrise and sunset at the centres of both locators\n"
    "                   on a UTC date, HH:MM UTC (the sun's centre 0.833 degrees\n"
    "                   below the horizon; 'polar day' or 'polar night' where it\n"
    "                   does not rise or set), then the greyline: when both ends\n"
    "                   have the sun between 6 and 0.833 degrees below the horizon,\n"
    "                   as HH:MM-HH:MM spans, or 'none'\n"
    "                   (RISE1 SET1 RISE2 SET2 GREYLINE)\n"
    "  --date DATE      the UTC date of --sun, YYYY-MM-DD; today when not given\n"
    "  --units UNIT     km (the default), mi (statute miles, 1.609344 km) or nmi\n"
    "                   (nautical miles, 1.852 km) for the distances of the window's\n"
    "                   figures, --long-path and --wgs84, whole units rounded half\n"
    "                   up as the window rounds km; the environment variable\n"
    "                   VELMORO_UNITS gives the default and --units wins over it.\n"
    "                   Accepted with every option: the contest distance and points\n"
    "                   stay in km, as the IARU rule defines them\n"
    "  --rotctl         print a rotator command 'P AZ 0' per pair instead (AZ 0 to 359;\n"
    "                   the long-path bearing with --long-path), for rotctl\n"
    "  -h, --help       show this help and exit\n"
    "  -V, --version    show the version and exit\n"
    "\n"
    "--contest, --wgs84, --to-latlon and --sun take locators of 4, 6, 8 or 10\n"
    "characters, each naming its own cell at its centre: JN45 is the whole square,\n"
    "JN45LL27 cuts the subsquare 10 by 10 and JN45LL27AX that cell 24 by 24.\n"
    "\n"
    "Exit status: 0 when every record had its result, 1 for an invalid input or a\n"
    "malformed line, 2 for a wrong command line.\n"
    "\n"
    "Examples:\n"
    "  $ velmoro-path JN61FV JN45OL\n"
    "  476\t328\n"
    "  $ velmoro-path --long-path JN61FV JN45OL\n"
    "  476\t328\t39465\t148\n"
    "  $ velmoro-path --contest JO55WW JO65FR\n"
    "  43.17\t44\n"
    "  $ velmoro-path --wgs84 JN61FV JN45OL\n"
    "  476.5\t327.8\n"
    "  $ velmoro-path --units mi JN45LL JO45LL\n"
    "  689\t360\n"
    "  $ velmoro-path --to-latlon JN45LL\n"
    "  45.479167\t8.958333\n"
    "  $ velmoro-path --to-locator --precision 8 41.9028 12.4964\n"
    "  JN61FV96\n"
    "  $ printf 'jn61fv jn45ol\\nJN45LL JO45LL\\n' | velmoro-path\n"
    "  JN61FV\tJN45OL\t476\t328\n"
    "  JN45LL\tJO45LL\t1109\t360\n"
    "  $ velmoro-path --sun --date 2014-01-01 JN48QM JN61FV\n"
    "  07:15\t15:38\t06:38\t15:50\t15:50-16:14\n"
    "  $ velmoro-path --rotctl JN61FV JN45OL | rotctl -m 1 -\n";

// C0 controls other than tab, DEL and the C1 range 0x80 to 0x9F count as control characters; tab
// is left out because it separates fields.
bool isControlCharacter(char32_t c) {
    return (c < 0x20 && c != U'\t') || (c >= 0x7F && c <= 0x9F);
}

// Only space and tab separate fields, so any other blank, such as a no-break space, stays inside a
// field.
bool isSeparator(char32_t c) {
    return c == U' ' || c == U'\t';
}

/// The exit status once the output is written: a failed write is reported and fails the run.
int finish(Output& out, Messages& messages, int status) {
    return finishOutput(out, messages, status, EXIT_INVALID);
}

/// The record's fields as the window's fields would hold them: typing upper-cases locators.
void upperCaseLocators(const Options& options, Text& text) {
    // --to-locator fields are numbers and are left as typed; every other mode's fields are
    // locators and are upper-cased, so jn45ll becomes JN45LL.
    if (options.mode != Options::Mode::ToLocator) {
        for (char32_t& c : text) {
            c = upperCaseCharacter(c);
        }
    }
}

// Writes the fields tab-separated with no trailing tab; processLine adds the tab before the result
// columns.
void appendFields(std::string& out, std::span<const std::u32string_view> fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            out += '\t';
        }
        appendUtf8(out, fields[i]);
    }
}

// Computes the record given on the command line. Each operand must be valid UTF-8, and a bad one
// stops the run, naming its 1-based argument number. Nothing is echoed: only the result columns go
// out, and the newline is added only on success.
int runSingle(const Options& options, Output& out, Messages& messages) {
    std::vector<Text> texts;
    for (std::size_t i = 0; i < options.operands.size(); ++i) {
        auto decoded = decodeUtf8(options.operands[i]);
        if (!decoded) {
            messages.say("argument " + std::to_string(i + 1) + " is not valid UTF-8");
            return finish(out, messages, EXIT_INVALID);
        }
        upperCaseLocators(options, *decoded);
        texts.push_back(std::move(*decoded));
    }
    // These views point into texts, which must not change afterwards.
    const std::vector<std::u32string_view> fields(texts.begin(), texts.end());
    std::vector<std::string> problems;
    const Calculator calculator(options);
    if (!calculator.compute(fields, out.buffer(), problems)) {
        for (const std::string& problem : problems) {
            messages.say(problem);
        }
        return finish(out, messages, EXIT_INVALID);
    }
    out.buffer() += '\n';
    return finish(out, messages, EXIT_OK);
}

/// Splits a stream into lines without their newline, holding at most MAX_LINE_BYTES of a line.
class LineReader {
public:
    // Line is a complete line, possibly a last one without a newline; Overlong is a line over
    // MAX_LINE_BYTES whose bytes were dropped; End means no more input.
    enum class Status { Line, Overlong, End };

    // pending_ reserves the whole limit up front, so joining a line split across reads never
    // reallocates.
    explicit LineReader(std::FILE* in) : in_(in), block_(READ_BLOCK_BYTES) {
        pending_.reserve(MAX_LINE_BYTES);
    }

    /// The next line; `line` stays valid until the next call.
    Status next(std::string_view& line) {
        // The previous line may have been handed out as a view of pending_, so pending_ is cleared
        // only now, once the caller is done with it.
        if (lineDone_) {
            pending_.clear();
            overlong_ = false;
            lineDone_ = false;
        }
        while (true) {
            if (rest_.empty()) {
                const std::size_t got = std::fread(block_.data(), 1, block_.size(), in_);
                // A zero read means end of input or a read error; runBatch checks ferror
                // afterwards. A final line without a newline is still returned as a line.
                if (got == 0) {
                    const bool lastLineOpen = !pending_.empty() || overlong_;
                    return lastLineOpen ? finish(line) : Status::End;
                }
                rest_ = std::string_view(block_.data(), got);
            }
            const std::size_t newline = rest_.find('\n');
            // The fast path needs nothing pending, because a line begun in an earlier block must
            // be joined with this part first.
            if (newline != std::string_view::npos && pending_.empty() && !overlong_ &&
                newline <= MAX_LINE_BYTES) {
                // The whole line lies in the block: hand it out without copying.
                line = rest_.substr(0, newline);
                rest_.remove_prefix(newline + 1);
                return Status::Line;
            }
            // Without a newline, substr takes the rest of the block and the whole block is
            // consumed; with one, the newline is dropped as well.
            const std::string_view part = rest_.substr(0, newline);
            rest_.remove_prefix(newline == std::string_view::npos ? rest_.size() : newline + 1);
            keep(part);
            if (newline != std::string_view::npos) {
                return finish(line);
            }
        }
    }

private:
    void keep(std::string_view part) {
        // Once a line passes the limit, its bytes are dropped but reading goes on to its newline,
        // so the next line starts in the right place. With a limit of 10, parts of 6 and 5 bytes
        // make the line overlong.
        if (overlong_ || pending_.size() + part.size() > MAX_LINE_BYTES) {
            overlong_ = true;
            pending_.clear();
        } else {
            pending_.append(part);
        }
    }

    // An overlong line comes back with an empty view; the caller goes by the status.
    Status finish(std::string_view& line) {
        lineDone_ = true;
        line = pending_;
        return overlong_ ? Status::Overlong : Status::Line;
    }

    std::FILE* in_;
    std::vector<char> block_;
    // The unread tail of block_, refilled only when empty, so a fast-path view into block_ stays
    // valid until the next call.
    std::string_view rest_;
    std::string pending_;
    bool overlong_ = false;
    bool lineDone_ = false;
};

// Feeds each line to the batch processor until End, flushing output whenever the buffer fills. A
// read error is reported only if the output has not already failed. The run exits OK only when
// every line was good.
int runBatch(const Options& options, std::FILE* in, Output& out, Messages& messages) {
    BatchProcessor batch(options);
    LineReader reader(in);
    std::string_view line;
    for (auto status = reader.next(line); status != LineReader::Status::End;
         status = reader.next(line)) {
        if (status == LineReader::Status::Overlong) {
            batch.rejectOverlongLine();
        } else {
            batch.processLine(line, out.buffer());
        }
        if (!batch.errors().empty()) {
            // The output lines before a message go out first, so that the two stay in order.
            if (!out.flush()) {
                // A failed flush ends the loop; finish reports the write failure.
                break;
            }
            messages.write(batch.errors());
            // Cleared after writing, so the check after the next line sees only that line's
            // messages.
            batch.errors().clear();
        } else if (!out.flushIfFull()) {
            break;  // nobody reads what is left: stop at once
        }
    }
    if (!out.failed() && std::ferror(in)) {
        messages.say("error reading standard input");
        return finish(out, messages, EXIT_INVALID);
    }
    return finish(out, messages, batch.allGood() ? EXIT_OK : EXIT_INVALID);
}

}  // namespace

// Reserves MAX_LINE_BYTES characters, as many as a line within the limit can decode to, since each
// character takes at least one byte of UTF-8.
BatchProcessor::BatchProcessor(const Options& options)
    : options_(options), calculator_(options) {
    line_.reserve(MAX_LINE_BYTES);
}

void BatchProcessor::fail(std::string_view message) {
    allGood_ = false;
    errors_ += "velmoro-path: line ";
    errors_ += std::to_string(lineNumber_);
    errors_ += ": ";
    errors_ += message;
    errors_ += '\n';
}

void BatchProcessor::rejectOverlongLine() {
    // An overlong line still counts, so later messages keep their true line numbers.
    ++lineNumber_;
    fail("line longer than " + std::to_string(MAX_LINE_BYTES) + " bytes");
}

void BatchProcessor::processLine(std::string_view line, std::string& output) {
    ++lineNumber_;
    // A byte-order mark is skipped only on the first line; elsewhere it remains part of a field.
    if (lineNumber_ == 1 && line.starts_with(BYTE_ORDER_MARK)) {
        line.remove_prefix(BYTE_ORDER_MARK.size());
    }
    // A carriage return from CRLF input is removed only at the end; anywhere else it is a control
    // character and is rejected.
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    if (!decodeUtf8(line, line_)) {
        fail("not valid UTF-8");
        return;
    }
    // One pass: reject control characters, upper-case the locators and find the fields.
    const bool upperCase = options_.mode != Options::Mode::ToLocator;
    std::size_t count = 0;
    std::size_t fieldStart = Text::npos;
    bool comment = false;
    const std::u32string_view text(line_);
    // Runs one past the end, so the last field is closed at i == size just like one that ends at a
    // separator.
    for (std::size_t i = 0; i <= line_.size(); ++i) {
        if (i == line_.size() || isSeparator(line_[i])) {
            if (fieldStart != Text::npos) {
                // Fields beyond FIELD_SLOTS are counted but not stored, so a record with too many
                // fields still reports its true count, such as "found 3 fields".
                if (count < FIELD_SLOTS) {
                    fields_[count] = text.substr(fieldStart, i - fieldStart);
                }
                ++count;
                fieldStart = Text::npos;
            }
            continue;
        }
        char32_t& c = line_[i];
        if (isControlCharacter(c)) {
            // Positions are 1-based characters, not bytes: after JN45LL a control character is
            // character 7.
            fail("control character " + codePointName(c) + " at character " +
                 std::to_string(i + 1));
            return;
        }
        if (fieldStart == Text::npos) {
            // A line is a comment only when its first field starts with #; a # at the start of a
            // later field is ordinary text.
            comment = comment || (count == 0 && c == U'#');
            fieldStart = i;
        }
        if (upperCase) {
            c = upperCaseCharacter(c);
        }
    }
    // A comment line is skipped only after the whole line has passed the control-character check.
    if (count == 0 || comment) {
        return;  // a blank line or a comment
    }
    // In --to-latlon mode a pair of locators fails here with "expected one locator, found 2
    // fields".
    if (count != options_.fieldCount()) {
        fail(std::string("expected ") + options_.recordDescription() + ", found " +
             std::to_string(count) + (count == 1 ? " field" : " fields"));
        return;
    }

    // These views point into line_, so they hold only until the next line is decoded.
    const std::span<const std::u32string_view> fields(fields_.data(), count);
    problems_.clear();
    // Marks where this record's output begins, so a failed rotctl record can be removed entirely.
    const std::size_t lineStart = output.size();
    if (!options_.rotctl) {
        appendFields(output, fields);
        output += '\t';
    }
    if (!calculator_.compute(fields, output, problems_)) {
        for (const std::string& problem : problems_) {
            fail(problem);
        }
        if (options_.rotctl) {
            // A rotator gets commands only: a pair without a bearing gets none.
            output.resize(lineStart);
            return;
        }
        calculator_.appendInvalidColumns(output);
    }
    output += '\n';
}

// A usage error prints the message, the usage and a hint and returns EXIT_USAGE directly. Help and
// version print through the output and end through finish.
int runPathTool(std::span<const std::string_view> args, std::FILE* in, std::FILE* outStream,
                std::FILE* err) {
    Output out(outStream);
    Messages messages(err, "velmoro-path");
    const auto parsed = parseOptions(args, unitsVariable());
    if (const auto* usageError = std::get_if<std::string>(&parsed)) {
        messages.say(*usageError);
        messages.write(USAGE);
        messages.write("Try 'velmoro-path --help' for more information.\n");
        return EXIT_USAGE;
    }
    const Options& options = std::get<Options>(parsed);
    if (options.help) {
        out.append(USAGE);
        out.append(HELP);
        return finish(out, messages, EXIT_OK);
    }
    if (options.version) {
        out.append("velmoro-path " VELMORO_VERSION "\n");
        return finish(out, messages, EXIT_OK);
    }
    // Only batch mode reads standard input, so only it checks whether input and output are the
    // same regular file.
    if (options.operands.empty() && sameRegularFile(in, outStream)) {
        // Each result line would be read back as a record: the output would grow for as long as
        // there is disk.
        messages.say("standard input: input file is output file");
        return EXIT_INVALID;
    }
    return options.operands.empty() ? runBatch(options, in, out, messages)
                                    : runSingle(options, out, messages);
}

}  // namespace velmoro::cli
