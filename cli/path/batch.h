// velmoro-path's records from standard input: one result line per record, in input order.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/output.h"
#include "cli/path/calculator.h"
#include "cli/path/options.h"
#include "core/text.h"

namespace velmoro::cli {

inline constexpr int EXIT_OK = 0;       ///< every record had its result
inline constexpr int EXIT_INVALID = 1;  ///< an invalid input, a malformed line or a failed write
inline constexpr int EXIT_USAGE = 2;    ///< the command line itself was wrong

/// Lines longer than this are rejected unread, which keeps memory bounded.
inline constexpr std::size_t MAX_LINE_BYTES = 4096;

/// Reads records line by line and appends one result line per well-formed record to `output`.
/// Lines with something wrong get a message that names their number. After the first lines it
/// allocates nothing for a good record of the window's figures.
class BatchProcessor {
public:
    explicit BatchProcessor(const Options& options);

    /// Handles one line, without its line terminator. `line` may hold any bytes.
    void processLine(std::string_view line, std::string& output);
    /// Counts a line too long to hold as bad, without looking at it.
    void rejectOverlongLine();
    /// Messages waiting to be written.
    std::string& errors() { return errors_; }
    /// Whether every line so far was good.
    bool allGood() const { return allGood_; }

private:
    /// The most fields a record has, and one more to tell a line that has too many.
    static constexpr std::size_t FIELD_SLOTS = 3;

    void fail(std::string_view message);

    Options options_;
    Calculator calculator_;
    std::size_t lineNumber_ = 0;
    bool allGood_ = true;
    Text line_;
    std::array<std::u32string_view, FIELD_SLOTS> fields_;
    std::vector<std::string> problems_;
    std::string errors_;
};

/// Reads the records of `in` and writes their results; the exit status.
int runBatch(const Options& options, std::FILE* in, Output& out, Messages& messages);

}  // namespace velmoro::cli
