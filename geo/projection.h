// The azimuthal equidistant projection on a sphere: every straight line from the centre is a
// great circle, its direction the initial bearing and its length the distance.
#pragma once

#include <cmath>

#include "geo/geodesic.h"
#include "geo/grid.h"
#include "geo/unit_vector.h"

namespace velmoro {

/// A point of the projection's plane: kilometres east and north of the centre.
struct PlanePoint {
    double x;
    double y;
};

/// The position reached from `from` after an angular distance along the great circle leaving at a
/// bearing, degrees.
GridPosition destination(GridPosition from, double angleDeg, double bearingDeg);

/// The angular distance between two positions, degrees.
double angularDistanceDeg(GridPosition a, GridPosition b);

class AzimuthalEquidistant {
public:
    /// Centred on `centre`, on a sphere of `radiusKm` (by default the Earth's mean radius).
    explicit AzimuthalEquidistant(GridPosition centre, double radiusKm = MEAN_EARTH_RADIUS_KM);

    /// The plane point of a position. The antipode, where every bearing meets, comes out on the
    /// rim at bearing 90 or 270: its northward part cancels to zero, and rounding gives its
    /// eastward part a sign (east for a longitude 180 degrees east of the centre, west for one
    /// 180 degrees west).
    PlanePoint forward(GridPosition position) const;
    /// The same for a position given as its vector, as a line followed along great circles has
    /// it: the angle from the centre by the sine and the cosine together, on the centre's own
    /// east and north. The exact antipode comes out on the rim due east.
    PlanePoint forward(const UnitVector& position) const {
        const double east = dot(position, east_);
        const double north = dot(position, north_);
        const double sine = std::hypot(east, north);
        if (sine == 0) {
            // The centre itself, or its antipode, where every bearing meets: on the rim due east.
            return dot(position, centreVector_) > 0 ? PlanePoint{0, 0} : PlanePoint{rimKm(), 0};
        }
        const double perUnit = std::atan2(sine, dot(position, centreVector_)) * radiusKm_ / sine;
        return {east * perUnit, north * perUnit};
    }
    /// The position of a plane point up to the rim (radiusKm × pi from the centre).
    GridPosition inverse(PlanePoint point) const;

    /// The great-circle distance from the centre, km.
    double distanceKm(GridPosition position) const;
    /// The initial bearing from the centre, degrees clockwise from north, 0 up to 360.
    double bearingDeg(GridPosition position) const;
    /// The distance from the centre to the antipode, the rim of the whole map.
    double rimKm() const;

    GridPosition centre() const { return centre_; }
    /// The centre, and the directions east and north there, as vectors.
    const UnitVector& centreVector() const { return centreVector_; }
    const UnitVector& eastVector() const { return east_; }
    const UnitVector& northVector() const { return north_; }

private:
    /// Angular distance and bearing from the centre, radians.
    void polar(GridPosition position, double& angle, double& bearing) const;

    GridPosition centre_;
    double radiusKm_;
    double sinCentreLatitude_;
    double cosCentreLatitude_;
    UnitVector centreVector_;
    UnitVector east_;
    UnitVector north_;
};

}  // namespace velmoro
