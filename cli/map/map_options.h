// velmoro-map's command line.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/map/map_help.h"
#include "geo/sun.h"

namespace velmoro::cli {

struct MapOptions {
    std::optional<std::string_view> home;
    std::string output = "beam-map.png";  ///< the bytes of the path as given
    int size = 1000;
    std::optional<double> range;  ///< in the unit of --units
    std::optional<std::string_view> units;
    bool grid = false;
    bool longPath = false;
    bool labelFigures = false;
    std::optional<std::string_view> log;
    std::optional<UtcTime> greyline;
    std::vector<std::string_view> targets;
    bool readStandardInput = false;
    bool help = false;
    bool version = false;
};

/// The options; nothing, with `error` set, when the command line is wrong.
std::optional<MapOptions> parseMapOptions(std::span<const std::string_view> args,
                                          std::string& error);

}  // namespace velmoro::cli
