// velmoro-map: the beam map of a station, with the paths to the stations it aims at, given as
// locators or taken from a log, written as PNG, SVG or PDF.
#pragma once

#include <cstdio>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "cli/output.h"
#include "map/beam_map.h"

namespace velmoro::cli {

/// Runs the tool on its arguments (without the program name). Needs a QGuiApplication.
int runMapTool(std::span<const std::string_view> args, std::FILE* in, std::FILE* out,
               std::FILE* err, bool inputIsTerminal);

/// The contacted stations of a log, as --log draws them.
struct LogStations {
    std::optional<GridPosition> home;  ///< the log's own position, from its first record or PWWLo
    std::vector<map::MapTarget> targets;
    bool problems = false;  ///< a record or line was left out, and named
};

/// Reads an ADIF or EDI log as velmoro-log reads it, naming on `messages` what is left out.
/// False when the log cannot be read.
bool readLogStations(std::FILE* log, Messages& messages, LogStations& stations);

}  // namespace velmoro::cli
