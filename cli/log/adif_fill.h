// velmoro-log adif: an ADIF log written back with the distances of its records.
#pragma once

#include <cstdio>

#include "cli/output.h"
#include "logs/adif_distance.h"

namespace velmoro::cli {

/// Reads the log from `in` as it streams and writes it to `out` with its distances; returns the
/// exit status.
int fillAdifLog(const adif::DistanceOptions& options, std::FILE* in, Output& out,
                Messages& messages);

}  // namespace velmoro::cli
