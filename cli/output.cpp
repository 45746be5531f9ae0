#include "cli/output.h"

#include <cerrno>
#include <cstring>

namespace velmoro::cli {

Output::Output(std::FILE* stream) : stream_(stream) {
    // A block and the longest record that can follow it before the next check.
    buffer_.reserve(2 * BLOCK_BYTES);
}

bool Output::flushIfFull() {
    return buffer_.size() < BLOCK_BYTES || flush();
}

bool Output::flush() {
    if (failed_) {
        buffer_.clear();
        return false;
    }
    errno = 0;
    const bool written = std::fwrite(buffer_.data(), 1, buffer_.size(), stream_) == buffer_.size();
    buffer_.clear();
    if (!written || std::fflush(stream_) != 0) {
        failed_ = true;
        errorNumber_ = errno;
    }
    return !failed_;
}

std::string Output::failureReason() const {
    return errorNumber_ != 0 ? std::strerror(errorNumber_) : "write error";
}

}  // namespace velmoro::cli
