// velmoro-log edi: the points of a contest log checked, reported or written into the log.
#pragma once

#include <cstdio>

#include "cli/log/log_options.h"
#include "cli/output.h"

namespace velmoro::cli {

/// Reads the EDI log from `in` and writes the report, or with --fix the corrected log, to `out`;
/// returns the exit status.
int runEdi(const LogOptions& options, std::FILE* in, Output& out, Messages& messages);

}  // namespace velmoro::cli
