// velmoro-log: the distances of a whole ADIF log, and the points of a VHF contest log (EDI),
// read from a file or standard input and written to standard output.
#pragma once

#include <cstdio>
#include <span>
#include <string_view>

namespace velmoro::cli {

/// An ADIF record is held whole, up to this size, so that its DISTANCE can be placed; a longer one
/// is copied through unchanged, which keeps memory bounded whatever the input.
inline constexpr std::size_t MAX_RECORD_BYTES = 1 << 20;

/// Runs the tool on its arguments (without the program name).
int runLogTool(std::span<const std::string_view> args, std::FILE* in, std::FILE* out,
               std::FILE* err);

}  // namespace velmoro::cli
