#include "geo/geodesic.h"

#include <GeographicLib/Geodesic.hpp>

#include <cmath>
#include <limits>

namespace velmoro {

namespace {

constexpr double METRES_PER_KM = 1000;
constexpr double FULL_TURN_DEG = 360;

}  // namespace

Geodesic wgs84Geodesic(GridPosition from, GridPosition to) {
    if (!std::isfinite(from.latitude) || !std::isfinite(from.longitude) ||
        !std::isfinite(to.latitude) || !std::isfinite(to.longitude)) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return {nan, nan};
    }
    double metres = 0;
    double azimuth = 0;
    double finalAzimuth = 0;
    GeographicLib::Geodesic::WGS84().Inverse(from.latitude, from.longitude, to.latitude,
                                             to.longitude, metres, azimuth, finalAzimuth);
    // GeographicLib gives -180 to 180; bearings read clockwise from north, 0 up to 360.
    if (azimuth < 0) {
        azimuth += FULL_TURN_DEG;
    }
    return {metres / METRES_PER_KM, azimuth};
}

}  // namespace velmoro
