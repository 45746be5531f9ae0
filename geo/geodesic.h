// Distances and bearings on the WGS84 ellipsoid, from GeographicLib's geodesic.
#pragma once

#include "geo/grid.h"

namespace velmoro {

/// The shortest path on the WGS84 ellipsoid between two points.
struct Geodesic {
    double km;          ///< length in kilometres
    double azimuthDeg;  ///< initial bearing, degrees clockwise from north, 0 up to 360
};

/// The geodesic from one point to another, degrees north and east positive. Identical points give
/// 0 km at bearing 180, GeographicLib's convention for them. Either point not finite: not a number
/// in both figures.
Geodesic wgs84Geodesic(GridPosition from, GridPosition to);

}  // namespace velmoro
