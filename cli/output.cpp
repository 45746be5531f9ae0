/*
 * Writes program output and error messages. Output keeps text in a buffer and writes it in blocks,
 * remembering the first failure and its error number. Messages writes each message at once, after
 * the program name, and flushes it. escapedForTerminal turns any bytes into printable text.
 * RepeatedProblems caps how often one kind of problem is said and counts the rest. finishOutput
 * flushes last and folds any failure into the exit status.
 */
#include "cli/output.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/platform.h"
#include "core/constants.h"
#include "core/text.h"

namespace velmoro::cli {

Output::Output(std::FILE* stream) : stream_(stream) {
    // A block and the longest record that can follow it before the next check.
    buffer_.reserve(2 * BLOCK_BYTES);
}

bool Output::flushIfFull() {
    // Below BLOCK_BYTES nothing is written and the result is true.
    return buffer_.size() < BLOCK_BYTES || flush();
}

bool Output::flush() {
    // After a failure, later text is discarded and false is returned each time.
    if (failed_) {
        buffer_.clear();
        return false;
    }
    // errno is cleared first, so the value read after the write belongs to this write.
    errno = 0;
    const bool written = std::fwrite(buffer_.data(), 1, buffer_.size(), stream_) == buffer_.size();
    buffer_.clear();
    if (!written || std::fflush(stream_) != 0) {
        failed_ = true;
        errorNumber_ = writeErrorNumber();
    }
    return !failed_;
}

std::string Output::failureReason() const {
    // Zero means no error number was taken, so a plain text is given.
    return errorNumber_ != 0 ? std::strerror(errorNumber_) : "write error";
}

namespace {

bool isInvisibleFormatCharacter(char32_t c) {
    return c == 0x061C || (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x2069) || c == 0xFEFF;
}

void appendByteEscape(std::string& out, unsigned value) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\x%02x", value);
    out += escape;
}

}  // namespace

std::string escapedForTerminal(std::string_view bytes) {
    std::string out;
    Text character;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        // The length is judged from the lead byte alone. A stray continuation byte counts as a
        // 2-byte lead, fails to decode, and is escaped as one byte. For example, a lone 0xFF
        // becomes "\xff", and reading resumes at the next byte.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (i + length > bytes.size() || !decodeUtf8(bytes.substr(i, length), character) ||
            character.size() != 1) {
            appendByteEscape(out, lead);
            ++i;
            continue;
        }
        const char32_t c = character[0];
        // C0 and C1 control characters are shown as their code, so a tab becomes "\x09".
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
            appendByteEscape(out, static_cast<unsigned>(c));
        } else if (isInvisibleFormatCharacter(c)) {
            // Invisible format characters are replaced by codePointName's text, so they cannot
            // hide or reorder what follows.
            out += codePointName(c);
        } else {
            out.append(bytes.substr(i, length));
        }
        i += length;
    }
    return out;
}

std::string quoted(std::u32string_view text) {
    std::string quote = "'";
    quote += escapedForTerminal(encodeUtf8(text));
    quote += '\'';
    return quote;
}

std::string quotedPath(std::string_view bytes) {
    std::string quote = "'";
    quote += escapedForTerminal(bytes);
    quote += '\'';
    return quote;
}

void Messages::write(std::string_view text) {
    // Each message is flushed so it appears at once. Any failure is remembered for finishOutput.
    if (std::fwrite(text.data(), 1, text.size(), err_) != text.size() || std::fflush(err_) != 0) {
        failed_ = true;
    }
}

void Messages::say(std::string_view message) {
    std::string line = program_ + ": ";
    line.append(message);
    line += '\n';
    write(line);
}

namespace {

/// A problem without the texts it quotes, which tell one place from another.
std::string withoutQuotes(std::string_view problem) {
    // Drops the text between quotes but keeps the quotes, so "bad locator 'XX99'" becomes "bad
    // locator ''". Two problems that differ only in what they quote are then one kind.
    std::string key;
    bool quoted = false;
    for (const char c : problem) {
        if (c == '\'') {
            quoted = !quoted;
            key += c;
        } else if (!quoted) {
            key += c;
        }
    }
    return key;
}

}  // namespace

void RepeatedProblems::say(std::string_view where, std::string_view problem) {
    const std::string key = withoutQuotes(problem);
    auto kind = std::find_if(kinds_.begin(), kinds_.end(),
                             [&](const Kind& known) { return known.key == key; });
    // At most MOST_KINDS kinds are tracked. A problem of a further kind is always said and never
    // counted.
    if (kind == kinds_.end() && kinds_.size() < MOST_KINDS) {
        kinds_.push_back({key, std::string(problem), 0});
        kind = kinds_.end() - 1;
    }
    // The first SAID problems of a kind are said, and later ones are only counted.
    if (kind != kinds_.end() && ++kind->count > SAID) {
        return;
    }
    std::string message(where);
    message += ": ";
    message += problem;
    messages_.say(message);
}

void RepeatedProblems::sayCounts() {
    for (const Kind& kind : kinds_) {
        if (kind.count > SAID) {
            // Example with SAID = 3 and a count of 5: "and 2 more lines like it: ...", when
            // places_ is "lines".
            messages_.say("and " + std::to_string(kind.count - SAID) + " more " + places_ +
                          " like it: " + kind.firstProblem);
        }
    }
}

bool readWhole(std::FILE* in, std::string& text) {
    char block[READ_BLOCK_BYTES];
    // Reads until fread gives nothing, appending to `text` without clearing it. The end of the
    // input is success, and only a stream error gives false.
    while (const std::size_t got = std::fread(block, 1, sizeof block, in)) {
        text.append(block, got);
    }
    return !std::ferror(in);
}

int finishOutput(Output& out, Messages& messages, int status, int failureStatus) {
    // A failed flush decides the status. Otherwise a failed message write turns a status of 0 into
    // failureStatus and leaves any other status as it is.
    if (!out.flush()) {
        messages.say("cannot write the output: " + out.failureReason());
        return failureStatus;
    }
    return messages.failed() && status == 0 ? failureStatus : status;
}

}  // namespace velmoro::cli
