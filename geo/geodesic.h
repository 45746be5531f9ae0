// Distances and bearings on the WGS84 ellipsoid, from GeographicLib's geodesic.
#pragma once

#include "geo/grid.h"

namespace velmoro {

inline constexpr double MEAN_EARTH_RADIUS_KM = 6371.0088;  ///< IUGG mean radius of the Earth

/// The shortest path on the WGS84 ellipsoid between two points.
struct Geodesic {
    double km;          ///< length in kilometres
    double azimuthDeg;  ///< initial bearing, degrees clockwise from north, 0 up to 360
};

/// The geodesic from one point to another, degrees north and east positive. Identical points give
/// 0 km at bearing 0. Either point not finite: not a number in both figures.
Geodesic wgs84Geodesic(GridPosition from, GridPosition to);

/// The long way round the great circle through two points, on a sphere of the mean radius: the
/// whole circle less the short arc, so identical points give the whole circumference. Either point
/// not finite: not a number.
double longPathKm(GridPosition from, GridPosition to);

}  // namespace velmoro
