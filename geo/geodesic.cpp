#include "geo/geodesic.h"

#include <GeographicLib/Geodesic.hpp>

#include <cmath>
#include <limits>

#include "core/constants.h"

namespace velmoro {

namespace {

constexpr double METRES_PER_KM = 1000;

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
    // Identical points have no direction between them; bearing 0 is the convention the programs
    // document. GeographicLib gives -180 to 180 otherwise; bearings read 0 up to 360.
    if (metres == 0) {
        azimuth = 0;
    } else if (azimuth < 0) {
        azimuth += FULL_TURN_DEG;
    }
    return {metres / METRES_PER_KM, azimuth};
}

double longPathKm(GridPosition from, GridPosition to) {
    // The central angle from its sine and cosine, which stays exact near 0 and near the antipode.
    const double phi1 = from.latitude * RADIANS_PER_DEGREE;
    const double phi2 = to.latitude * RADIANS_PER_DEGREE;
    const double lambda = (to.longitude - from.longitude) * RADIANS_PER_DEGREE;
    const double y = std::hypot(
        std::cos(phi2) * std::sin(lambda),
        std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(lambda));
    const double x =
        std::sin(phi1) * std::sin(phi2) + std::cos(phi1) * std::cos(phi2) * std::cos(lambda);
    const double shortArc = std::atan2(y, x);
    return (FULL_TURN - shortArc) * MEAN_EARTH_RADIUS_KM;
}

}  // namespace velmoro
