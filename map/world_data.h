// The land and the country borders the beam map draws: Natural Earth at 1:50 million, built into
// the program from data/world.bin.
#pragma once

#include <vector>

#include "geo/grid.h"

namespace velmoro::map {

/// A line of positions, degrees.
using GeoLine = std::vector<GridPosition>;

struct WorldData {
    /// Each polygon's rings: the first its outline, the rest its holes (lakes, inland seas).
    std::vector<std::vector<GeoLine>> land;
    std::vector<GeoLine> borders;
};

/// The built-in world, read once on first use.
const WorldData& builtInWorld();

}  // namespace velmoro::map
