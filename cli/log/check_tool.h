// velmoro-log check: a whole VHF contest checked, every log against every other of its band, with
// a report per station and per band written to a folder and a summary on standard output.
#pragma once

#include <cstdio>
#include <span>
#include <string_view>

#include "cli/log/log_help.h"

namespace velmoro::cli {

/// Runs `velmoro-log check` on its arguments (those after "check").
int runCheckTool(std::span<const std::string_view> args, std::FILE* out, std::FILE* err);

}  // namespace velmoro::cli
