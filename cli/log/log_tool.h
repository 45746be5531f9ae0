// velmoro-log: the distances of a whole ADIF log, and the points of a VHF contest log (EDI),
// read from a file or standard input and written to standard output.
#pragma once

#include <cstdio>
#include <span>
#include <string_view>

namespace velmoro::cli {

/// Runs the tool on its arguments (without the program name).
int runLogTool(std::span<const std::string_view> args, std::FILE* in, std::FILE* out,
               std::FILE* err);

}  // namespace velmoro::cli
