// Lines and rings of positions onto the beam map: along great circles, and only as far as the map
// shows them, so that drawing costs the same at every range.
#pragma once

#include <QPainterPath>
#include <QPointF>

#include "geo/cap_clip.h"
#include "geo/projection.h"
#include "map/beam_map.h"
#include "map/world_data.h"

namespace velmoro::map {

/// Projects onto the picture of one map. Everything is cut at the clip circle: a few pixels beyond
/// the rim of a map of limited range; on the whole world just short of the rim, where the antipode
/// spreads over the whole circle. Edges wholly beyond it cost one look at their ends and are never
/// subdivided; an edge that crosses it is cut where it does.
class LineProjector {
public:
    explicit LineProjector(const MapGeometry& geometry);

    /// Whether anything within `bounds` can reach the clip circle or, for a ring, wind round the
    /// map's antipode; when not, the line or ring can be left out unseen.
    bool mayShow(const GeoBounds& bounds, bool ring) const;

    /// Appends the parts of a line within the clip circle to `path`, broken where it leaves and
    /// taken up again where it comes back; `closed` adds the edge from the last point to the first.
    void project(const GeoLine& line, QPainterPath& path, bool closed) const;

    /// Appends a closed ring to `area` as one closed figure: its parts within the clip circle
    /// and, for each stretch beyond it, an arc of the clip circle turning as far round the centre
    /// as that stretch does. An odd-even fill of `area` then holds within the circle the side of
    /// the ring away from the antipode. The same parts within the circle go to `outline` too,
    /// open, when given.
    /// Returns how often the ring winds anticlockwise round the map's centre, as seen on the map:
    /// 1 when the centre lies on its left and the antipode on its right, -1 the other way round,
    /// 0 when both lie on the same side.
    int projectRing(const GeoLine& ring, QPainterPath& area, QPainterPath* outline) const;

    /// Adds a circle that covers the whole map's disk: the side of a ring around the antipode.
    void addWholeDisk(QPainterPath& area) const;

private:
    class Trace;

    QPointF toPicture(const UnitVector& point) const;
    template <typename Piece>
    void cut(const UnitVector& a, double chordA, const UnitVector& b, double chordB,
             Piece piece) const;
    void follow(const UnitVector& a, QPointF pa, const UnitVector& b, QPointF pb, Trace& trace,
                int depth) const;

    const MapGeometry& geometry_;
    double pixelsPerRadian_;
    AzimuthalEquidistant inPixels_;  ///< the map's projection, on a sphere of a pixel a radian
    double clipRadius_;              ///< of the clip circle, logical pixels
    SphericalCap clip_;
};

}  // namespace velmoro::map
