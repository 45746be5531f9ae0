// The land and the country borders the beam map draws: Natural Earth at 1:50 million and at
// 1:10 million, built into the program from data/world-50m.bin and data/world-10m.bin.
#pragma once

#include <vector>

#include "geo/cap_clip.h"
#include "geo/grid.h"

namespace velmoro::map {

/// A line of positions, degrees.
using GeoLine = std::vector<GridPosition>;

struct WorldData {
    /// Each polygon's rings: the first its outline, the rest its holes (lakes, inland seas). The
    /// land lies to the right of every ring, going along it; an outline may run round a pole.
    std::vector<std::vector<GeoLine>> land;
    std::vector<GeoBounds> landBounds;  ///< of each polygon's outline
    std::vector<GeoLine> borders;
    std::vector<GeoBounds> borderBounds;
};

enum class WorldDetail {
    Medium,  ///< 1:50 million, for the whole world and the continents
    Fine,    ///< 1:10 million, with the small islands a regional map shows
};

/// The built-in world at a level of detail, read on its first use only.
const WorldData& builtInWorld(WorldDetail detail);

}  // namespace velmoro::map
