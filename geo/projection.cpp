/*
 * Maps positions to kilometres east and north of a centre and back, and gives great-circle
 * destinations and angular distances. The constructor caches the centre's latitude sine and cosine
 * and its vectors; polar() yields angle and bearing, which forward, distanceKm and bearingDeg
 * scale or convert.
 */
#include "geo/projection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/constants.h"

namespace velmoro {

GridPosition destination(GridPosition from, double angleDeg, double bearingDeg) {
    const double phi = from.latitude * RADIANS_PER_DEGREE;
    const double delta = angleDeg * RADIANS_PER_DEGREE;
    const double theta = bearingDeg * RADIANS_PER_DEGREE;
    const double sinLatitude =
        std::sin(phi) * std::cos(delta) + std::cos(phi) * std::sin(delta) * std::cos(theta);
    const double latitude = std::asin(std::clamp(sinLatitude, -1.0, 1.0));
    // The longitude change comes from atan2 of both parts, so it holds past a quarter turn;
    // remainder brings the sum into -180 to 180.
    const double longitude = std::atan2(std::sin(theta) * std::sin(delta) * std::cos(phi),
                                        std::cos(delta) - std::sin(phi) * sinLatitude);
    return {latitude / RADIANS_PER_DEGREE,
            std::remainder(from.longitude + longitude / RADIANS_PER_DEGREE, FULL_TURN_DEG)};
}

double angularDistanceDeg(GridPosition a, GridPosition b) {
    // On a sphere of radius 1 the distance in km is the angle in radians, so a quarter turn, pi/2,
    // comes out as 90 degrees.
    return AzimuthalEquidistant(a, 1).distanceKm(b) / RADIANS_PER_DEGREE;
}

AzimuthalEquidistant::AzimuthalEquidistant(GridPosition centre, double radiusKm)
    : centre_(centre),
      radiusKm_(radiusKm),
      sinCentreLatitude_(std::sin(centre.latitude * RADIANS_PER_DEGREE)),
      cosCentreLatitude_(std::cos(centre.latitude * RADIANS_PER_DEGREE)),
      centreVector_(unitVector(centre)) {
    const double lambda = centre.longitude * RADIANS_PER_DEGREE;
    // The tangent toward growing longitude at the centre; north_ below is the tangent toward the
    // pole.
    east_ = {-std::sin(lambda), std::cos(lambda), 0};
    north_ = {-sinCentreLatitude_ * std::cos(lambda), -sinCentreLatitude_ * std::sin(lambda),
              cosCentreLatitude_};
}

void AzimuthalEquidistant::polar(GridPosition position, double& angle, double& bearing) const {
    const double phi = position.latitude * RADIANS_PER_DEGREE;
    const double lambda = (position.longitude - centre_.longitude) * RADIANS_PER_DEGREE;
    // The position's east and north parts in the centre's frame: the angle's sine times the
    // bearing's sine and cosine.
    const double east = std::cos(phi) * std::sin(lambda);
    const double north =
        cosCentreLatitude_ * std::sin(phi) - sinCentreLatitude_ * std::cos(phi) * std::cos(lambda);
    const double cosine =
        sinCentreLatitude_ * std::sin(phi) + cosCentreLatitude_ * std::cos(phi) * std::cos(lambda);
    // From the sine and the cosine together: exact near the centre and near the antipode.
    angle = std::atan2(std::hypot(east, north), cosine);
    bearing = std::atan2(east, north);
}

PlanePoint AzimuthalEquidistant::forward(GridPosition position) const {
    double angle = 0;
    double bearing = 0;
    polar(position, angle, bearing);
    // Plane distance is the arc length, radius times angle; with the bearing from north, sine
    // gives x and cosine y.
    const double rho = radiusKm_ * angle;
    return {rho * std::sin(bearing), rho * std::cos(bearing)};
}

GridPosition AzimuthalEquidistant::inverse(PlanePoint point) const {
    const double rho = std::hypot(point.x, point.y);
    const double angle = rho / radiusKm_;
    const double sinAngle = std::sin(angle);
    const double cosAngle = std::cos(angle);
    // At rho 0, the centre itself, the northward term would divide by zero, so the latitude is the
    // centre's.
    const double latitude =
        std::asin(std::clamp(cosAngle * sinCentreLatitude_ +
                                 (rho > 0 ? point.y * sinAngle * cosCentreLatitude_ / rho : 0),
                             -1.0, 1.0));
    const double longitude =
        std::atan2(point.x * sinAngle,
                   rho * cosCentreLatitude_ * cosAngle - point.y * sinCentreLatitude_ * sinAngle);
    double east = centre_.longitude + longitude / RADIANS_PER_DEGREE;
    // Back into -180 to 180 after adding the centre's longitude.
    east = std::remainder(east, FULL_TURN_DEG);
    return {latitude / RADIANS_PER_DEGREE, east};
}

double AzimuthalEquidistant::distanceKm(GridPosition position) const {
    double angle = 0;
    double bearing = 0;
    polar(position, angle, bearing);
    return radiusKm_ * angle;
}

double AzimuthalEquidistant::bearingDeg(GridPosition position) const {
    double angle = 0;
    double bearing = 0;
    polar(position, angle, bearing);
    const double degrees = bearing / RADIANS_PER_DEGREE;
    // atan2 gives -180 to 180; negative bearings move up a full turn, so -90 reads 270.
    return degrees < 0 ? degrees + FULL_TURN_DEG : degrees;
}

double AzimuthalEquidistant::rimKm() const {
    return radiusKm_ * std::numbers::pi;
}

}  // namespace velmoro
