// Checked output for the command-line programs: text gathers in a block and goes out in one
// write; the first failed write is kept, with its reason, so that no failure passes as success.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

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

}  // namespace velmoro::cli
