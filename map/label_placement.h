// Where the beam map's texts go: each at a free place inside the disc, clear of the rim and of
// every box taken before it. Works on boxes of logical pixels alone; which texts there are, in
// which font and where each would best stand, the map says.
#pragma once

#include <QFont>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <vector>

#include "geo/grid.h"

namespace velmoro::map {

/// A text on the map, drawn centred in its box, logical pixels.
struct PlacedText {
    QString text;
    QRectF box;
    QFont font;
};

/// Where the map's texts fall: every one inside the disc, clear of the compass ring, and no
/// target label over another text or another target's point.
struct MapLabels {
    std::vector<PlacedText> grid;     ///< field names; square names where squares are drawn
    std::vector<PlacedText> rings;    ///< the range rings' distances
    std::vector<PlacedText> targets;  ///< a target's label beside its point, a label once per point
    /// Thin lines from a point to its label, where the label stands off from the point.
    std::vector<QLineF> leaders;
    int targetsLeftOut = 0;  ///< targets' labels that found no free place
};

/// A label to stand beside a point.
struct PointLabel {
    QString text;
    QFont font;
    QSizeF size;  ///< of its box, padding included
    QPointF point;
    QPointF pathFrom;  ///< where the point's own path comes from: its label stands away from it
    /// How far back along its own path the label may stand instead, beside the path, size
    /// units: for a point on the rim, where there is no room beyond it.
    double slideBack = 0;
};

/// A name to stand in the middle of a cell of the Earth, or near it, and only inside the cell.
struct CellName {
    PlacedText text;  ///< its box centred where it would best stand
    double south;     ///< the cell, degrees
    double west;
    double height;
    double width;
};

/// Everything placement needs, in logical pixels and the map's size unit (a four-hundredth of the
/// disc's radius).
struct LabelScene {
    QPointF discCentre;
    double freeRadius = 0;      ///< a text's corners stay within this of the disc's centre
    double pictureSize = 0;     ///< width and height
    double unit = 1;            ///< logical pixels per size unit
    double markRadius = 0;      ///< of a point's mark, size units
    double labelGap = 0;        ///< between a mark and its label at the nearest reach, size units
    double pathClearance = 0;   ///< a label keeps at least this from a path, size units
    std::vector<QRectF> taken;  ///< boxes no text may cover: the points' marks
    std::vector<QLineF> paths;  ///< lines no point's label may cross
    std::vector<PlacedText> fixed;   ///< texts at places of their own, which others keep clear of
    std::vector<PointLabel> points;  ///< placed first, in this order
    std::vector<CellName> cells;     ///< placed after the points, in the room they leave
    /// The place on the Earth under a point of the picture, for keeping names in their cells.
    std::function<GridPosition(QPointF)> positionAt;
};

/// Places the scene's texts. A point's label is tried at places all round its point, at a few
/// reaches, and goes to the free one that keeps farthest from paths, marks and other texts, the
/// nearer reach and the side away from its own path breaking near ties; one standing off from
/// its point is tied to it by a leader line. Where no place is clear of every path and box, the
/// label is left out and counted. A cell's name is tried at its place and then around it, and left
/// out where no free place lies wholly inside its cell. The fixed texts come out as `rings`, the
/// points' labels as `targets` and the cells' names as `grid`.
MapLabels placeLabels(const LabelScene& scene);

}  // namespace velmoro::map
