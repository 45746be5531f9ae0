// Positions as points of the unit sphere, for following great circles: the arc between two
// positions lies in the plane of their vectors and the centre.
#pragma once

#include <cmath>

#include "core/constants.h"
#include "geo/grid.h"

namespace velmoro {

/// A point of the unit sphere: x towards 0 N 0 E, y towards 0 N 90 E, z towards the north pole.
struct UnitVector {
    double x, y, z;
};

/// Below this a vector's length is lost in rounding, and so is its direction.
inline constexpr double DEGENERATE_LENGTH = 1e-12;

inline UnitVector operator+(const UnitVector& a, const UnitVector& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

inline UnitVector operator-(const UnitVector& a, const UnitVector& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

inline UnitVector operator*(double factor, const UnitVector& v) {
    return {factor * v.x, factor * v.y, factor * v.z};
}

inline double dot(const UnitVector& a, const UnitVector& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline UnitVector cross(const UnitVector& a, const UnitVector& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline double length(const UnitVector& v) {
    return std::sqrt(dot(v, v));
}

/// The vector of a position, degrees.
inline UnitVector unitVector(GridPosition position) {
    const double phi = position.latitude * RADIANS_PER_DEGREE;
    const double lambda = position.longitude * RADIANS_PER_DEGREE;
    return {std::cos(phi) * std::cos(lambda), std::cos(phi) * std::sin(lambda), std::sin(phi)};
}

/// The angle between two unit vectors, radians: exact near 0 and near a half turn alike.
inline double angleBetween(const UnitVector& a, const UnitVector& b) {
    return std::atan2(length(cross(a, b)), dot(a, b));
}

}  // namespace velmoro
