// Checked output for the command-line programs: text gathers in a block and goes out in one
// write; the first failed write is kept, with its reason, so that no failure passes as success.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace velmoro::cli {

class Output {
public:
    /// Text is written once a block of this size has gathered.
    static constexpr std::size_t BLOCK_BYTES = 1 << 16;

    explicit Output(std::FILE* stream);

    /// Where the next text goes; it is written by flushIfFull() or flush().
    std::string& buffer() { return buffer_; }
    void append(std::string_view text) { buffer_.append(text); }

    /// Writes the gathered text once it fills a block. False once any write has failed.
    bool flushIfFull();
    /// Writes all gathered text and flushes the stream. False once any write has failed.
    bool flush();

    bool failed() const { return failed_; }
    /// Why the first write failed, such as "No space left on device".
    std::string failureReason() const;

private:
    std::FILE* stream_;
    std::string buffer_;
    bool failed_ = false;
    int errorNumber_ = 0;
};

/// Text from the input made safe for a terminal: control characters and bytes that are not UTF-8
/// as \x1b, the invisible characters that reorder or hide text as U+202E; the rest as it is.
std::string escapedForTerminal(std::string_view bytes);

/// A text quoted for a message: in single quotes, escaped for a terminal.
std::string quoted(std::u32string_view text);

/// A file's name as the user gave it, quoted for a message as `quoted` does.
std::string quotedPath(std::string_view bytes);

/// Messages for standard error, each checked as it is written; a message that cannot be written
/// still makes the run fail.
class Messages {
public:
    Messages(std::FILE* err, std::string_view program) : err_(err), program_(program) {}

    /// Writes text as it is.
    void write(std::string_view text);
    /// Writes "PROGRAM: MESSAGE" and a line break.
    void say(std::string_view message);
    bool failed() const { return failed_; }

private:
    std::FILE* err_;
    std::string program_;
    bool failed_ = false;
};

/// Says a problem that recurs on many lines or records at its first few places only, and counts
/// the rest, so that a wrong file does not scroll a terminal away. Problems are alike when their
/// texts are the same but for what they quote between single quotes.
class RepeatedProblems {
public:
    /// Each kind of problem is said at this many places.
    static constexpr std::size_t SAID = 5;

    /// `places` names what the problems stand on, such as "lines".
    RepeatedProblems(Messages& messages, std::string_view places)
        : messages_(messages), places_(places) {}

    /// Says "WHERE: PROBLEM" unless a problem like it was said SAID times already.
    void say(std::string_view where, std::string_view problem);
    /// For each kind said at more places than SAID: "and N more PLACES like it: PROBLEM".
    void sayCounts();

private:
    struct Kind {
        std::string key;
        std::string firstProblem;
        std::uint64_t count;
    };
    static constexpr std::size_t MOST_KINDS = 64;  // beyond this many, problems are all said

    Messages& messages_;
    std::string places_;
    std::vector<Kind> kinds_;
};

/// Whether two streams are the same regular file (device and inode; on Windows volume serial number
/// and file index), so that writing one would feed the other, as `cat` checks it. Streams without a
/// file descriptor are never the same.
bool sameRegularFile(std::FILE* input, std::FILE* output);

/// Appends everything left in `in` to `text`; false when reading failed.
bool readWhole(std::FILE* in, std::string& text);

/// The exit status once all output is written: a failed write is reported and exits with
/// `failureStatus`, and so does a message that could not be written where all else was good.
int finishOutput(Output& out, Messages& messages, int status, int failureStatus);

}  // namespace velmoro::cli
