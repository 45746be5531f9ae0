// Cutting lines on the sphere at a circle around a centre: what a map centred there shows out
// to a distance. Pure arithmetic on unit vectors; the drawing is the map's.
#pragma once

#include <numbers>

#include "geo/unit_vector.h"

namespace velmoro {

/// Where a line lies, degrees: enough to pass over what lies far from the map without looking at
/// each of its points. A line that crosses the antimeridian spans every longitude.
struct GeoBounds {
    double south, north, west, east;
    double longestEdgeDeg;  ///< no edge is longer than this on the sphere
};

/// A part of an edge wholly within the cap or wholly beyond it.
struct CapPiece {
    UnitVector from;
    UnitVector to;
    bool inside;
};

/// The positions within an angle of a centre: a spherical cap, seen from above its centre.
class SphericalCap {
public:
    /// `angle` in radians, more than 0 and less than a half turn.
    SphericalCap(const UnitVector& centre, double angle);

    /// The straight-line distance through the sphere from the centre to a point, which grows
    /// with the angle between them: within the cap when below chord().
    double chordFromCentre(const UnitVector& point) const { return length(centre_ - point); }
    double chord() const { return chord_; }
    double angle() const { return angle_; }

    /// Cuts the shorter great-circle arc from `a` to `b` where it crosses the cap's rim, given
    /// each end's chordFromCentre: one, two or three pieces in order from `a`, each wholly inside
    /// or wholly beyond. Returns how many were written to `pieces`.
    int cut(const UnitVector& a, double chordA, const UnitVector& b, double chordB,
            CapPiece (&pieces)[3]) const {
        // A point of the arc is no nearer to the centre, nor farther, than an end by more than
        // the arc's length, measured as chords: most edges are settled without solving for
        // crossings, here, where the caller's loop can take them in.
        const double reach = ARC_PER_CHORD * length(a - b);
        if (chordA + chordB - reach >= 2 * chord_) {
            pieces[0] = {a, b, false};
            return 1;
        }
        if (chordA + chordB + reach < 2 * chord_) {
            pieces[0] = {a, b, true};
            return 1;
        }
        return cutAcross(a, chordA, b, pieces);
    }

    /// Whether anything within `bounds` can reach the cap or, for a ring, wind round the point
    /// opposite its centre; when not, the line or ring can be passed over. Errs on the side of
    /// yes.
    bool mayReach(const GeoBounds& bounds, bool ring) const;

    /// How far the shorter arc from `a` to `b` turns round the centre, radians, anticlockwise
    /// seen from above the centre positive; a full turn for each time a ring winds round it.
    double turnRoundCentre(const UnitVector& a, const UnitVector& b) const;

private:
    /// A great-circle arc is at most this many times its chord, reached at a half turn.
    static constexpr double ARC_PER_CHORD = std::numbers::pi / 2;

    /// cut() for an edge that may cross the rim.
    int cutAcross(const UnitVector& a, double chordA, const UnitVector& b,
                  CapPiece (&pieces)[3]) const;

    UnitVector centre_;
    double angle_;
    double chord_;
};

}  // namespace velmoro
