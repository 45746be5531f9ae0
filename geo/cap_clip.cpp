#include "geo/cap_clip.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace velmoro {

namespace {

// Radians added to the bounds' test, so that rounding keeps it on the safe side.
constexpr double CAP_MARGIN = 1e-6;

}  // namespace

SphericalCap::SphericalCap(const UnitVector& centre, double angle)
    : centre_(centre), angle_(angle), chord_(2 * std::sin(angle / 2)) {}

int SphericalCap::cutAcross(const UnitVector& a, double chordA, const UnitVector& b,
                            CapPiece (&pieces)[3]) const {
    UnitVector normal = cross(a, b);
    const double sine = length(normal);
    if (sine < DEGENERATE_LENGTH) {
        pieces[0] = {a, b, chordA < chord_};  // a point: no crossing to find
        return 1;
    }
    normal = (1 / sine) * normal;
    UnitVector nearest = centre_ - dot(centre_, normal) * normal;
    const double cosNearest = length(nearest);
    if (cosNearest < DEGENERATE_LENGTH) {
        pieces[0] = {a, b, chordA < chord_};  // all a quarter turn from the centre: no crossing
        return 1;
    }
    // The great circle as cos(t) nearest + sin(t) side, where nearest is its point nearest the
    // centre; its distance from the centre d(t) has cos d = cos(t) cosNearest.
    nearest = (1 / cosNearest) * nearest;
    const UnitVector side = cross(normal, nearest);
    const double start = std::atan2(dot(a, side), dot(a, nearest));
    const double span = std::atan2(sine, dot(a, b));
    double cuts[2];
    int count = 0;
    const double ratio = std::cos(angle_) / cosNearest;
    if (ratio > -1 && ratio < 1) {
        const double across = std::acos(ratio);
        for (double at : {across, -across}) {
            double along = std::remainder(at - start, FULL_TURN);
            if (along < 0) {
                along += FULL_TURN;
            }
            if (along > 0 && along < span) {
                cuts[count++] = along;
            }
        }
    }
    if (count == 2 && cuts[0] > cuts[1]) {
        std::swap(cuts[0], cuts[1]);
    }
    UnitVector from = a;
    for (int i = 0; i <= count; ++i) {
        const UnitVector to =
            i < count ? std::cos(start + cuts[i]) * nearest + std::sin(start + cuts[i]) * side : b;
        const UnitVector middle = from + to;
        pieces[i] = {from, to, chordFromCentre((1 / length(middle)) * middle) < chord_};
        from = to;
    }
    return count + 1;
}

bool SphericalCap::mayReach(const GeoBounds& bounds, bool ring) const {
    if (bounds.south > bounds.north) {
        return false;
    }
    UnitVector capCentre{};
    double capRadius = 0;
    if (bounds.east - bounds.west > 2 * QUARTER_TURN_DEG) {
        // Round a pole, or across the antimeridian: a cap around the pole on its side.
        if (bounds.north < 0) {
            capCentre = {0, 0, -1};
            capRadius = (QUARTER_TURN_DEG + bounds.north) * RADIANS_PER_DEGREE;
        } else if (bounds.south > 0) {
            capCentre = {0, 0, 1};
            capRadius = (QUARTER_TURN_DEG - bounds.south) * RADIANS_PER_DEGREE;
        } else {
            return true;
        }
    } else {
        // The farthest points of a box of latitudes and longitudes from its middle are corners.
        capCentre =
            unitVector({(bounds.south + bounds.north) / 2, (bounds.west + bounds.east) / 2});
        for (double latitude : {bounds.south, bounds.north}) {
            for (double longitude : {bounds.west, bounds.east}) {
                capRadius =
                    std::max(capRadius, angleBetween(capCentre, unitVector({latitude, longitude})));
            }
        }
    }
    // Every point of an edge lies within half its length of one of its ends.
    capRadius += bounds.longestEdgeDeg / 2 * RADIANS_PER_DEGREE + CAP_MARGIN;
    const double fromCentre = angleBetween(centre_, capCentre);
    if (fromCentre - capRadius < angle_) {
        return true;
    }
    return ring && std::numbers::pi - fromCentre <= capRadius;
}

double SphericalCap::turnRoundCentre(const UnitVector& a, const UnitVector& b) const {
    // The angle between the two points seen from straight above the centre; a minor arc turns
    // less than half round, and the way its plane faces the centre gives the sense.
    return std::atan2(dot(centre_, cross(a, b)), dot(a, b) - dot(a, centre_) * dot(b, centre_));
}

}  // namespace velmoro
