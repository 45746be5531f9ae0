// The beam map: the world on an azimuthal equidistant projection centred on the station, with a
// compass ring in the dial's style, range rings, and the paths to the stations aimed at. Drawn
// with QPainter to PNG, SVG or PDF.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "core/distance_unit.h"
#include "geo/projection.h"
#include "geo/sun.h"
#include "map/label_placement.h"

class QPainter;

namespace velmoro::map {

/// The colours a picture can be read by.
inline const QColor OCEAN_COLOUR(0xdd, 0xea, 0xf4);
inline const QColor LAND_COLOUR(0xee, 0xe4, 0xc8);
inline const QColor PATH_COLOUR(255, 0, 0);  ///< the dial needle's pure red
inline const QColor TERMINATOR_COLOUR(255, 128, 0);

struct MapTarget {
    GridPosition position;
    QString label;
};

struct MapRequest {
    GridPosition home{};
    QString homeLocator;                          ///< for the title
    int size = 1000;                              ///< width and height, logical pixels
    std::optional<double> rangeKm;                ///< the rim's distance; none: out to the antipode
    DistanceUnit unit = DistanceUnit::Kilometre;  ///< of the rings, the scale bar and the title
    bool grid = false;      ///< Maidenhead fields, and squares on short ranges
    bool longPath = false;  ///< also the long paths, dashed
    /// Each label with the target's distance and bearing, and the long path's with longPath.
    bool labelFigures = false;
    std::vector<MapTarget> targets;
    std::optional<UtcTime> greyline;  ///< the night side, twilight and terminator at that moment
};

/// Where things fall on the picture, in logical pixels.
class MapGeometry {
public:
    explicit MapGeometry(const MapRequest& request);

    QPointF centre() const { return centre_; }
    /// The radius of the map's disk.
    double radius() const { return radius_; }
    /// Logical pixels per kilometre.
    double scale() const { return scale_; }
    /// The size every line width, mark, gap and font on the map is a multiple of, logical pixels:
    /// a four-hundredth of the disk's radius, so that the whole drawing grows with the picture.
    double sizeUnit() const { return sizeUnit_; }
    double rangeKm() const { return rangeKm_; }
    /// The unit the map shows its distances in.
    DistanceUnit unit() const { return unit_; }
    const AzimuthalEquidistant& projection() const { return projection_; }

    QPointF toPicture(GridPosition position) const;
    QPointF toPicture(PlanePoint point) const;
    /// The point on the rim at a bearing, degrees clockwise from north.
    QPointF onRim(double bearingDeg) const;

private:
    AzimuthalEquidistant projection_;
    QPointF centre_;
    double radius_;
    double rangeKm_;
    double scale_;
    double sizeUnit_;
    DistanceUnit unit_;
};

/// How the cells of a level of the locator grid are named on a map.
enum class CellNames {
    None,
    Own,    ///< by the level's own two characters, "FV" of JN61FV: the cells are too small for more
    Whole,  ///< by the whole locator, "JN61FV"
};

/// What a map's grid shows: the levels of the locator from the fields down. Squares are drawn out
/// to 3000 km; each finer level (subsquares, then the 8-character squares) where a cell at the
/// station's latitude is large enough on the picture to carry at least its own two characters.
struct GridLevels {
    int drawn =
        0;  ///< 1 the fields, 2 also the squares, 3 the subsquares, 4 the 8-character squares
    std::array<CellNames, 4> names{};  ///< of each level, coarsest first
};

/// The grid levels a map with request.grid draws.
GridLevels gridLevels(const MapGeometry& geometry);

/// Lays out the map's texts. A target's label is tried at places around its point, clear of
/// every path; a target beyond the range is labelled at its arrowhead on the rim, with its
/// distance. Where no place is free the label is left out and counted.
MapLabels layOutLabels(const MapRequest& request, const MapGeometry& geometry);

/// A label as the map shows it, in every format alike: the control characters, which XML cannot
/// carry or a one-line label cannot show, as their pictures (U+2401 for U+0001, U+2421 for DEL);
/// U+FFFE, U+FFFF and a lone surrogate as U+FFFD.
QString shownLabel(const QString& label);

/// Paints the whole map into a square of request.size logical pixels.
void paintBeamMap(QPainter& painter, const MapRequest& request);

/// The map as an image, at a device pixel ratio (2 for a 200 % screen or print).
QImage renderBeamMap(const MapRequest& request, qreal devicePixelRatio = 1);

/// The output formats, by a file's extension.
enum class MapFormat { Png, Svg, Pdf };
/// The format a file name's extension (.png, .svg or .pdf, in any case) names, or none.
std::optional<MapFormat> formatOf(std::string_view path);

/// The whole map in a format, encoded in memory, ready to be written; none when it could not be
/// encoded.
std::optional<QByteArray> encodeBeamMap(const MapRequest& request, MapFormat format);

}  // namespace velmoro::map
