/*
 * Turns standard input into result lines for velmoro-path. runBatch pulls lines from a LineReader,
 * which hands each line out in full or flags it as too long, and passes them to a BatchProcessor.
 * The processor numbers every line, decodes it, splits it into fields, has its Calculator append
 * one result line to the Output's buffer, and gathers messages in errors(). runBatch writes
 * pending output before each batch of messages so results and messages keep input order. The exit
 * status comes from finishOutput: EXIT_INVALID once any line failed, reading failed or a write
 * failed.
 */
#include "cli/path/batch.h"

#include <vector>

#include "core/constants.h"
#include "core/locator.h"

namespace velmoro::cli {

namespace {

// C0 controls except tab (tab separates fields), DEL and the C1 range 0x80 to 0x9F.
bool isControlCharacter(char32_t c) {
    return (c < 0x20 && c != U'\t') || (c >= 0x7F && c <= 0x9F);
}

bool isSeparator(char32_t c) {
    return c == U' ' || c == U'\t';
}

// Echoes the fields, already upper-cased by processLine, joined by single tabs whatever separated
// them in the input.
void appendFields(std::string& out, std::span<const std::u32string_view> fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            out += '\t';
        }
        appendUtf8(out, fields[i]);
    }
}

/// Splits a stream into lines without their newline, holding at most MAX_LINE_BYTES of a line.
class LineReader {
public:
    // Line: a line is ready. Overlong: the line passed MAX_LINE_BYTES and its text was dropped.
    // End: no input left.
    enum class Status { Line, Overlong, End };

    // Reserving MAX_LINE_BYTES up front means keep() never makes pending_ grow past its first
    // allocation.
    explicit LineReader(std::FILE* in) : in_(in), block_(READ_BLOCK_BYTES) {
        pending_.reserve(MAX_LINE_BYTES);
    }

    /// The next line; `line` stays valid until the next call.
    Status next(std::string_view& line) {
        // A line from finish() points into pending_, so pending_ is cleared only on the following
        // call; that keeps the view valid as promised.
        if (lineDone_) {
            pending_.clear();
            overlong_ = false;
            lineDone_ = false;
        }
        while (true) {
            if (rest_.empty()) {
                const std::size_t got = std::fread(block_.data(), 1, block_.size(), in_);
                // fread gives 0 both at end of input and on a read error; runBatch tells them
                // apart with ferror. A last line with no newline is still handed out.
                if (got == 0) {
                    const bool lastLineOpen = !pending_.empty() || overlong_;
                    return lastLineOpen ? finish(line) : Status::End;
                }
                rest_ = std::string_view(block_.data(), got);
            }
            const std::size_t newline = rest_.find('\n');
            // Fast path only when nothing is pending. A newline at offset 10 gives the 10 bytes
            // before it and advances rest_ by 11; a line of exactly MAX_LINE_BYTES bytes still
            // passes.
            if (newline != std::string_view::npos && pending_.empty() && !overlong_ &&
                newline <= MAX_LINE_BYTES) {
                // The whole line lies in the block: hand it out without copying.
                line = rest_.substr(0, newline);
                rest_.remove_prefix(newline + 1);
                return Status::Line;
            }
            // With no newline, substr(0, npos) takes all of rest_. The part must be copied,
            // because the next fread overwrites block_.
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
        // Once a line is overlong it stays so until its newline, and its bytes are discarded.
        // Example: 4000 bytes pending plus a 200-byte part exceeds 4096.
        if (overlong_ || pending_.size() + part.size() > MAX_LINE_BYTES) {
            overlong_ = true;
            pending_.clear();
        } else {
            pending_.append(part);
        }
    }

    // An overlong line leaves `line` empty, since pending_ was cleared.
    Status finish(std::string_view& line) {
        lineDone_ = true;
        line = pending_;
        return overlong_ ? Status::Overlong : Status::Line;
    }

    std::FILE* in_;
    std::vector<char> block_;
    std::string_view rest_;
    std::string pending_;
    bool overlong_ = false;
    bool lineDone_ = false;
};

}  // namespace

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
        // Any message from this line makes the output gathered so far go out first.
        if (!batch.errors().empty()) {
            // The output lines before a message go out first, so that the two stay in order.
            if (!out.flush()) {
                break;
            }
            messages.write(batch.errors());
            batch.errors().clear();
        } else if (!out.flushIfFull()) {
            break;  // nobody reads what is left: stop at once
        }
    }
    // Once a write has failed, that failure decides the result, so the read error is not reported.
    if (!out.failed() && std::ferror(in)) {
        messages.say("error reading standard input");
        return finishOutput(out, messages, EXIT_INVALID, EXIT_INVALID);
    }
    return finishOutput(out, messages, batch.allGood() ? EXIT_OK : EXIT_INVALID, EXIT_INVALID);
}

// A decoded line has no more code points than it has bytes, so line_ never grows after this.
BatchProcessor::BatchProcessor(const Options& options) : options_(options), calculator_(options) {
    line_.reserve(MAX_LINE_BYTES);
}

// Marks the whole run as bad. One line can add several messages, each carrying the same line
// number.
void BatchProcessor::fail(std::string_view message) {
    allGood_ = false;
    errors_ += "velmoro-path: line ";
    errors_ += std::to_string(lineNumber_);
    errors_ += ": ";
    errors_ += message;
    errors_ += '\n';
}

// Still counted, so later lines keep their true numbers.
void BatchProcessor::rejectOverlongLine() {
    ++lineNumber_;
    fail("line longer than " + std::to_string(MAX_LINE_BYTES) + " bytes");
}

void BatchProcessor::processLine(std::string_view line, std::string& output) {
    ++lineNumber_;
    // The byte order mark is skipped only at the start of the first line.
    if (lineNumber_ == 1 && line.starts_with(BYTE_ORDER_MARK)) {
        line.remove_prefix(BYTE_ORDER_MARK.size());
    }
    // Removing the carriage return makes lines ending in CR LF read the same as lines ending in
    // LF.
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    // On bad UTF-8 the line writes no output at all.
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
    // The extra pass at i == size closes the last field.
    for (std::size_t i = 0; i <= line_.size(); ++i) {
        if (i == line_.size() || isSeparator(line_[i])) {
            if (fieldStart != Text::npos) {
                // Fields past FIELD_SLOTS are counted but not stored, so a line with 4 fields
                // reports 4 and fails the count check below.
                if (count < FIELD_SLOTS) {
                    fields_[count] = text.substr(fieldStart, i - fieldStart);
                }
                ++count;
                fieldStart = Text::npos;
            }
            continue;
        }
        char32_t& c = line_[i];
        // The position reported is 1-based and counts code points. Control characters are rejected
        // even inside a comment, because the loop goes on after '#'.
        if (isControlCharacter(c)) {
            fail("control character " + codePointName(c) + " at character " +
                 std::to_string(i + 1));
            return;
        }
        if (fieldStart == Text::npos) {
            // Only a '#' opening the first field starts a comment; a '#' anywhere later is
            // ordinary text.
            comment = comment || (count == 0 && c == U'#');
            fieldStart = i;
        }
        if (upperCase) {
            c = upperCaseCharacter(c);
        }
    }
    if (count == 0 || comment) {
        return;  // a blank line or a comment
    }
    if (count != options_.fieldCount()) {
        fail(std::string("expected ") + options_.recordDescription() + ", found " +
             std::to_string(count) + (count == 1 ? " field" : " fields"));
        return;
    }

    const std::span<const std::u32string_view> fields(fields_.data(), count);
    problems_.clear();
    // Remembered so a failed line can be removed from the output entirely.
    const std::size_t lineStart = output.size();
    if (!options_.rotctl) {
        appendFields(output, fields);
        output += '\t';
    }
    // Each problem becomes its own numbered message.
    if (!calculator_.compute(fields, output, problems_)) {
        for (const std::string& problem : problems_) {
            fail(problem);
        }
        if (options_.rotctl) {
            // A rotator gets commands only: a pair without a bearing gets none.
            output.resize(lineStart);
            return;
        }
        // Keeps the same column count as a good line, so the output columns stay aligned.
        calculator_.appendInvalidColumns(output);
    }
    output += '\n';
}

}  // namespace velmoro::cli
