// velmoro-map: the beam map of a station, with the paths to the stations it aims at, given as
// locators or taken from a log, written as PNG, SVG or PDF.
#pragma once

#include <cstdio>
#include <span>
#include <string_view>

namespace velmoro::cli {

/// Runs the tool on its arguments (without the program name). Needs a QGuiApplication.
int runMapTool(std::span<const std::string_view> args, std::FILE* in, std::FILE* out,
               std::FILE* err, bool inputIsTerminal);

}  // namespace velmoro::cli
