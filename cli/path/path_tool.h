// velmoro-path: the window's distance and bearing from the command line, and more, for one record
// given as arguments or for a stream of records on standard input.
#pragma once

#include <cstdio>
#include <span>
#include <string_view>

#include "cli/path/batch.h"
#include "cli/path/options.h"

namespace velmoro::cli {

/// Runs the tool on its arguments (without the program name).
int runPathTool(std::span<const std::string_view> args, std::FILE* in, std::FILE* out,
                std::FILE* err);

}  // namespace velmoro::cli
