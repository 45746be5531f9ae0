#include "map/beam_map.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QLineF>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPolygonF>
#include <QSvgGenerator>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "core/calculation_run.h"
#include "core/constants.h"
#include "core/path.h"
#include "map/line_projector.h"
#include "map/world_data.h"

namespace velmoro::map {

namespace {

constexpr double DISK_RADIUS = 0.41;     // of the picture's size: room for the ring and title
constexpr double DISK_CENTRE_Y = 0.515;  // of the size: the title takes a little more room above
constexpr int MINUTES_PER_HOUR = 60;
constexpr double SQUARE_RANGE_KM = 3000;  // the grid's squares are readable out to this range
constexpr double GRID_WEIGHT_STEP = 0.5;  // size units: each coarser level's line this heavier
constexpr double GRID_DOT = 1;            // size units: the grid's dotted lines
constexpr double GRID_GAP = 2;
constexpr double RIM_MASK_PX = 5;   // past the rim, the projector's reach, and the widest line's
constexpr double RIM_MASK = 3;      // half width, size units
constexpr double FINE_CLIP_PX = 4;  // past the rim, as far as the projector draws, under the mask
constexpr double RING_WIDTH_PX = 0.7;
constexpr double RING_DASH = 4;  // pixels: the range rings' dashed lines
constexpr double RING_GAP = 2;
constexpr double FINE_NAME_ROOM = 1.25;  // a finer level's cell is this much larger than its name
// A cell named by its own two characters only is this much larger than them each way: smaller
// cells are many, and their names would tile the map rather than be read between its lines.
constexpr double OWN_NAME_ROOM = 2;
constexpr double CELL_NAME_SIZE = 8;  // size units: the font of the squares' and finer names
constexpr double SIZE_UNITS_PER_RADIUS = 400;  // every size on the map is in these units
constexpr double TARGET_POINT_RADIUS = 2.6;
constexpr double HOME_MARK_RADIUS = 3.5;
constexpr double RIM_CLEARANCE = 2.5;  // a text keeps this far inside the rim, clear of its stroke
constexpr double LABEL_GAP = 2.5;      // between a target's point and its label
constexpr double TEXT_PADDING = 1;     // around a text's box, so neighbours do not touch
constexpr double PATH_WIDTH = 1.2;
constexpr double LONG_PATH_DASH = 4;  // of the path's width: Qt's dashed line
constexpr double LONG_PATH_GAP = 2;
constexpr double PATH_CLEARANCE = 1.5;  // between a path's middle and a label's box
constexpr double LEADER_WIDTH = 0.8;
constexpr double ARROW_LENGTH = 9;  // of the arrowhead on the rim towards a target beyond the range
constexpr double ARROW_HALF_WIDTH = 3.5;
constexpr double ARROW_PLACE = 1;  // size units: arrowheads whose tips round alike are drawn once
constexpr double RIM_LABEL_SLIDE = 120;  // how far in from its arrowhead a rim label may stand

// Colours: the dial's blue for the compass, the needle's pure red for the paths.
const QColor OCEAN = OCEAN_COLOUR;
const QColor LAND = LAND_COLOUR;
const QColor COAST(0x8a, 0x7a, 0x55);
const QColor BORDER(0x92, 0x80, 0x5e);  // a little lighter than the coast, found at a glance
const QColor DIAL_BLUE(0x1c, 0x3a, 0xa8);
const QColor RING_GREY(0x6e, 0x7f, 0x90);
const QColor GRID_GREEN(0x3f, 0x8f, 0x5a);
const QColor NEEDLE_RED = PATH_COLOUR;
const QColor TARGET_INK(0x12, 0x1a, 0x3a);
const QColor TWILIGHT_SHADE(0x10, 0x18, 0x40, 45);
const QColor NIGHT_SHADE(0x10, 0x18, 0x40, 75);
const QColor SUN_YELLOW(0xff, 0xd8, 0x30);

/// A level of the locator grid: its cell's width and height, degrees, how many of its cells span
/// one of the level above (the fields: the globe), and the first of the characters that count them.
struct GridStep {
    double width;
    double height;
    int across;
    char16_t first;
};

constexpr int GRID_LEVELS = 4;
constexpr std::array<GridStep, GRID_LEVELS> GRID_STEPS{{{20, 10, 18, u'A'},
                                                        {2, 1, 10, u'0'},
                                                        {2.0 / 24, 1.0 / 24, 24, u'A'},
                                                        {2.0 / 240, 1.0 / 240, 10, u'0'}}};

double distance(QPointF a, QPointF b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

GridPosition antipodeOf(GridPosition position) {
    return {-position.latitude,
            position.longitude > 0 ? position.longitude - 180 : position.longitude + 180};
}

/// A round step for range rings, in the map's unit: between three and eight rings out to the rim.
double ringStep(double range) {
    for (double step : {0.1,  0.2,  0.25,  0.5,   1.0,   2.0,   2.5,    5.0,    10.0,   20.0,
                        25.0, 50.0, 100.0, 200.0, 250.0, 500.0, 1000.0, 2000.0, 2500.0, 5000.0}) {
        if (range / step <= 8) {
            return step;
        }
    }
    return 10000;
}

/// The range rings' distances in the map's unit, each below the rim by more than a quarter step.
std::vector<double> ringDistances(const MapGeometry& geometry) {
    const double range = inUnit(geometry.rangeKm(), geometry.unit());
    const double step = ringStep(range);
    std::vector<double> distances;
    for (double distance = step; distance < range - step / 4; distance += step) {
        distances.push_back(distance);
    }
    return distances;
}

/// Logical pixels from the centre to a distance in the map's unit.
double pixelsOut(const MapGeometry& geometry, double distance) {
    return distance * kilometresPer(geometry.unit()) * geometry.scale();
}

/// A distance's unit as the map writes it after the figure.
QString unitSuffix(DistanceUnit unit) {
    switch (unit) {
        case DistanceUnit::StatuteMile:
            return QStringLiteral(" mi");
        case DistanceUnit::NauticalMile:
            return QStringLiteral(" nmi");
        case DistanceUnit::Kilometre:
            break;
    }
    return QStringLiteral(" km");
}

/// A distance in the map's unit as the map shows it: whole units, and the decimals a short range
/// needs.
QString distanceText(double distance, DistanceUnit unit) {
    // Two decimals below 10, and below 0.1 as many as its first two significant digits need.
    const int decimals =
        distance >= 10 ? 0 : std::max(2, 1 - static_cast<int>(std::floor(std::log10(distance))));
    QString figure = QString::number(distance, 'f', decimals);
    if (figure.contains(QLatin1Char('.'))) {
        while (figure.endsWith(QLatin1Char('0'))) {
            figure.chop(1);
        }
        if (figure.endsWith(QLatin1Char('.'))) {
            figure.chop(1);
        }
    }
    return figure + unitSuffix(unit);
}

QFont fontOfSize(double pixels, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    font.setBold(bold);
    return font;
}

void paintLand(QPainter& painter, const MapGeometry& geometry, const LineProjector& projector) {
    constexpr double FINE_DETAIL_RANGE_KM = 3000;  // out to here 1:10 million shows its islands
    const WorldData& world = builtInWorld(
        geometry.rangeKm() <= FINE_DETAIL_RANGE_KM ? WorldDetail::Fine : WorldDetail::Medium);
    QPainterPath coast;
    for (std::size_t i = 0; i < world.land.size(); ++i) {
        if (!projector.mayShow(world.landBounds[i], true)) {
            continue;
        }
        QPainterPath shape;
        shape.setFillRule(Qt::OddEvenFill);
        for (std::size_t ring = 0; ring < world.land[i].size(); ++ring) {
            const int winding = projector.projectRing(world.land[i][ring], shape, &coast);
            // Land lies right of its rings: an outline winding anticlockwise round the centre,
            // or a hole clockwise, has it on the far side, out to the rim around the antipode.
            if (winding == (ring == 0 ? 1 : -1)) {
                projector.addWholeDisk(shape);
            }
        }
        painter.fillPath(shape, LAND);
    }
    painter.strokePath(coast, QPen(COAST, 0.6));

    QPainterPath borders;
    for (std::size_t i = 0; i < world.borders.size(); ++i) {
        if (projector.mayShow(world.borderBounds[i], false)) {
            projector.project(world.borders[i], borders, false);
        }
    }
    painter.strokePath(borders, QPen(BORDER, 0.6));
}

/// The part of the globe a map shows, degrees: its longitudes unwrapped round the station's, so
/// that a view across the antimeridian is one span.
struct ViewBounds {
    double south;
    double north;
    double west;
    double east;
};

ViewBounds viewBounds(const MapGeometry& geometry) {
    const AzimuthalEquidistant& projection = geometry.projection();
    const GridPosition home = projection.centre();
    const double range = geometry.rangeKm();
    ViewBounds view{home.latitude, home.latitude, home.longitude, home.longitude};
    // The extremes of a cap lie on its edge, unless it holds a pole.
    constexpr int RIM_SAMPLES = 360;
    for (int bearing = 0; bearing < RIM_SAMPLES; ++bearing) {
        const double angle = bearing * FULL_TURN_DEG / RIM_SAMPLES * RADIANS_PER_DEGREE;
        const GridPosition at =
            projection.inverse({range * std::sin(angle), range * std::cos(angle)});
        const double east =
            home.longitude + std::remainder(at.longitude - home.longitude, FULL_TURN_DEG);
        view.south = std::min(view.south, at.latitude);
        view.north = std::max(view.north, at.latitude);
        view.west = std::min(view.west, east);
        view.east = std::max(view.east, east);
    }
    const bool northPole = projection.distanceKm({90, 0}) <= range;
    const bool southPole = projection.distanceKm({-90, 0}) <= range;
    if (northPole) {
        view.north = 90;
    }
    if (southPole) {
        view.south = -90;
    }
    if (northPole || southPole) {
        view.west = home.longitude - FULL_TURN_DEG / 2;
        view.east = home.longitude + FULL_TURN_DEG / 2;
    }
    return view;
}

/// A cell's size on the picture at the station's latitude, logical pixels.
QSizeF cellOnPicture(const MapGeometry& geometry, const GridStep& step) {
    const GridPosition home = geometry.projection().centre();
    const double width =
        distance(geometry.toPicture(GridPosition{home.latitude, home.longitude - step.width / 2}),
                 geometry.toPicture(GridPosition{home.latitude, home.longitude + step.width / 2}));
    const double height =
        distance(geometry.toPicture(GridPosition{std::max(-90.0, home.latitude - step.height / 2),
                                                 home.longitude}),
                 geometry.toPicture(GridPosition{std::min(90.0, home.latitude + step.height / 2),
                                                 home.longitude}));
    return {width, height};
}

/// The whole locator of a cell of a level, from its column and row counted from the south-west
/// corner of the globe at that level.
QString cellName(long column, long row, int level) {
    std::array<QChar, 2 * GRID_LEVELS> name;
    for (int at = level; at >= 0; --at) {
        const long radix = GRID_STEPS[at].across;
        name[2 * at] = QChar(GRID_STEPS[at].first + static_cast<int>(column % radix));
        name[2 * at + 1] = QChar(GRID_STEPS[at].first + static_cast<int>(row % radix));
        column /= radix;
        row /= radix;
    }
    return QString(name.data(), 2 * (level + 1));
}

/// The columns and rows of a level's cells that a view touches, the columns unwrapped as the
/// view's longitudes are.
struct CellSpan {
    long firstColumn;
    long lastColumn;
    long firstRow;
    long lastRow;
};

CellSpan cellSpan(const ViewBounds& view, const GridStep& step) {
    const long rows = std::lround(FULL_TURN_DEG / 2 / step.height);
    return {static_cast<long>(std::floor((view.west + 180) / step.width)),
            static_cast<long>(std::floor((view.east + 180) / step.width)),
            std::max(0L, static_cast<long>(std::floor((view.south + 90) / step.height))),
            std::min(rows - 1, static_cast<long>(std::floor((view.north + 90) / step.height)))};
}

/// A polyline on the picture, its parts within a circle appended to `path`: a finer level's lines
/// are straight between their cells' corners to well under a pixel, and need none of the
/// projector's following of great circles.
void addClippedPolyline(const std::vector<QPointF>& points, QPointF centre, double radius,
                        QPainterPath& path) {
    bool drawing = false;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const QPointF from = points[i - 1] - centre;
        const QPointF along = points[i] - points[i - 1];
        // |from + t along| = radius: a t^2 + 2 b t + c = 0.
        const double a = QPointF::dotProduct(along, along);
        const double b = QPointF::dotProduct(from, along);
        const double c = QPointF::dotProduct(from, from) - radius * radius;
        const double discriminant = b * b - a * c;
        if (a == 0 || discriminant <= 0) {
            drawing = false;
            continue;
        }
        const double root = std::sqrt(discriminant);
        const double enter = std::max(0.0, (-b - root) / a);
        const double leave = std::min(1.0, (-b + root) / a);
        if (enter >= leave) {
            drawing = false;
            continue;
        }
        if (!drawing || enter > 0) {
            path.moveTo(points[i - 1] + enter * along);
        }
        path.lineTo(points[i - 1] + leave * along);
        drawing = leave == 1.0;
    }
}

/// The lines of a finer level where a view shows them, leaving out those of the coarser levels,
/// each through its cells' corners.
void addFineLines(const MapGeometry& geometry, const ViewBounds& view, int level,
                  QPainterPath& lines) {
    const GridStep& step = GRID_STEPS[level];
    const CellSpan span = cellSpan(view, step);
    const QPointF centre = geometry.centre();
    const double radius = geometry.radius() + FINE_CLIP_PX;
    std::vector<QPointF> points;
    for (long column = span.firstColumn + 1; column <= span.lastColumn; ++column) {
        if (column % step.across == 0) {
            continue;
        }
        const double longitude = -180 + column * step.width;
        points.clear();
        for (long row = span.firstRow; row <= span.lastRow + 1; ++row) {
            points.push_back(geometry.toPicture(GridPosition{-90 + row * step.height, longitude}));
        }
        addClippedPolyline(points, centre, radius, lines);
    }
    for (long row = span.firstRow + 1; row <= span.lastRow; ++row) {
        if (row % step.across == 0) {
            continue;
        }
        const double latitude = -90 + row * step.height;
        points.clear();
        for (long column = span.firstColumn; column <= span.lastColumn + 1; ++column) {
            points.push_back(
                geometry.toPicture(GridPosition{latitude, -180 + column * step.width}));
        }
        addClippedPolyline(points, centre, radius, lines);
    }
}

/// The latitudes a map's clip circle lies within, degrees, widened by a margin: no place is
/// nearer the station than its difference in latitude.
struct LatitudeSpan {
    double south;
    double north;
};

LatitudeSpan latitudesShown(const MapGeometry& geometry, double marginDeg) {
    const double reachKm = geometry.rangeKm() + FINE_CLIP_PX / geometry.scale();
    const double reachDeg =
        reachKm / geometry.projection().rimKm() * (FULL_TURN_DEG / 2) + marginDeg;
    const double home = geometry.projection().centre().latitude;
    return {home - reachDeg, home + reachDeg};
}

/// The fields' and squares' lines, a degree a step: of each meridian the stretch that may reach
/// the picture, and the parallels that may. The edges left out lie wholly beyond the clip circle
/// and would add nothing, but a short range's map would project the whole globe's for them.
void addCoarseLines(const MapGeometry& geometry, const LineProjector& projector, int level,
                    QPainterPath& lines) {
    // A degree for the meridians' edges, and as much again to spare.
    constexpr double EDGE_MARGIN_DEG = 2;
    const LatitudeSpan shown = latitudesShown(geometry, EDGE_MARGIN_DEG);
    const int firstLatitude = std::max(-90, static_cast<int>(std::floor(shown.south)));
    const int lastLatitude = std::min(90, static_cast<int>(std::ceil(shown.north)));
    const GridStep& step = GRID_STEPS[level];
    const int coarser = level == 0 ? 0 : GRID_STEPS[level].across;
    int column = 0;
    for (double lon = -180; lon < 180; lon += step.width, ++column) {
        if (coarser != 0 && column % coarser == 0) {
            continue;
        }
        GeoLine meridian;
        for (int lat = firstLatitude; lat <= lastLatitude; ++lat) {
            meridian.push_back({static_cast<double>(lat), lon});
        }
        projector.project(meridian, lines, false);
    }
    int row = 1;
    for (double lat = -90 + step.height; lat < 90; lat += step.height, ++row) {
        if ((coarser != 0 && row % coarser == 0) || lat < shown.south || lat > shown.north) {
            continue;
        }
        GeoLine parallel;
        for (double lon = -180; lon <= 180; lon += 1) {
            parallel.push_back({lat, lon});
        }
        projector.project(parallel, lines, false);
    }
}

/// A dash pattern of dashes and gaps of set lengths, size units, for a pen of a width, alike on
/// every device: Qt's own stroker, which the rasterizer and the PDF writer dash with, stretches a
/// pattern by the pen's width but by no less than a device pixel, where SVG takes it by the pen's
/// width alone.
QList<qreal> dashPattern(const QPainter& painter, double width, double dash, double gap,
                         double unit) {
    const bool svg =
        painter.paintEngine() != nullptr && painter.paintEngine()->type() == QPaintEngine::SVG;
    const double devicePixel = 1 / std::sqrt(std::fabs(painter.deviceTransform().determinant()));
    const double patternUnit = svg ? width * unit : std::max(devicePixel, width * unit);
    return {dash * unit / patternUnit, gap * unit / patternUnit};
}

QPen dottedPen(const QPainter& painter, const QColor& colour, double width, double unit) {
    QPen pen(colour, width * unit);
    pen.setCapStyle(Qt::FlatCap);
    pen.setDashPattern(dashPattern(painter, width, GRID_DOT, GRID_GAP, unit));
    return pen;
}

void paintGrid(QPainter& painter, const MapGeometry& geometry, const LineProjector& projector) {
    const GridLevels levels = gridLevels(geometry);
    const ViewBounds view = viewBounds(geometry);
    // The finest level drawn thinnest, each coarser one heavier; the fields alone a little
    // heavier, read from afar on the whole world.
    const double finest = levels.drawn == 1 ? 0.8 : 0.5;
    for (int level = levels.drawn - 1; level >= 0; --level) {
        QPainterPath lines;
        if (level >= 2) {
            addFineLines(geometry, view, level, lines);
        } else {
            addCoarseLines(geometry, projector, level, lines);
        }
        const double width = finest + GRID_WEIGHT_STEP * (levels.drawn - 1 - level);
        painter.strokePath(lines, dottedPen(painter, GRID_GREEN, width, geometry.sizeUnit()));
    }
}

/// The ring of positions at an angular distance around a centre, every degree of bearing.
GeoLine smallCircle(GridPosition centre, double angleDeg) {
    GeoLine ring;
    for (int bearing = 0; bearing <= 360; ++bearing) {
        ring.push_back(destination(centre, angleDeg, bearing));
    }
    return ring;
}

/// The night side at the moment of request.greyline: the twilight band lighter, the night darker,
/// each from its boundary's points in the projection, and the terminator as a line.
void paintGreyline(QPainter& painter, const MapGeometry& geometry, const LineProjector& projector,
                   GridPosition sun) {
    const GridPosition antisolar = antipodeOf(sun);
    const GridPosition mapAntipode = antipodeOf(geometry.projection().centre());
    const auto cap = [&](double sunAltitudeDeg) {
        const double angle = QUARTER_TURN_DEG + sunAltitudeDeg;  // from the antisolar point
        QPainterPath area;
        area.setFillRule(Qt::OddEvenFill);
        projector.projectRing(smallCircle(antisolar, angle), area, nullptr);
        // A cap around the map's antipode lies outside its projected boundary, out to the rim.
        if (angularDistanceDeg(antisolar, mapAntipode) < angle) {
            projector.addWholeDisk(area);
        }
        return area;
    };
    painter.fillPath(cap(SUNRISE_ALTITUDE_DEG), TWILIGHT_SHADE);
    painter.fillPath(cap(CIVIL_TWILIGHT_ALTITUDE_DEG), NIGHT_SHADE);
    QPainterPath terminator;
    projector.project(smallCircle(antisolar, QUARTER_TURN_DEG + SUNRISE_ALTITUDE_DEG), terminator,
                      false);
    painter.strokePath(terminator, QPen(TERMINATOR_COLOUR, 1.2 * geometry.sizeUnit()));
}

void paintSubsolarPoint(QPainter& painter, const MapGeometry& geometry, GridPosition sun) {
    if (geometry.projection().distanceKm(sun) > geometry.rangeKm()) {
        return;
    }
    const double unit = geometry.sizeUnit();
    const QPointF at = geometry.toPicture(sun);
    painter.setPen(QPen(TERMINATOR_COLOUR, 1.2 * unit));
    for (int ray = 0; ray < 8; ++ray) {
        const double angle = ray * 45 * RADIANS_PER_DEGREE;
        const QPointF direction(std::cos(angle), std::sin(angle));
        painter.drawLine(at + direction * 7 * unit, at + direction * 10 * unit);
    }
    painter.setBrush(SUN_YELLOW);
    painter.drawEllipse(at, 5 * unit, 5 * unit);
}

void paintRangeRings(QPainter& painter, const MapGeometry& geometry, const MapLabels& labels) {
    // Pixels wide, however large the picture, as the coasts: thicker lines cost the rasterizer
    // far more.
    QPen ring(RING_GREY, RING_WIDTH_PX, Qt::DashLine);
    ring.setDashPattern(dashPattern(painter, RING_WIDTH_PX, RING_DASH, RING_GAP, 1));
    painter.setPen(ring);
    painter.setBrush(Qt::NoBrush);
    for (const double distance : ringDistances(geometry)) {
        const double r = pixelsOut(geometry, distance);
        painter.drawEllipse(geometry.centre(), r, r);
    }
    painter.setPen(RING_GREY);
    for (const PlacedText& text : labels.rings) {
        painter.setFont(text.font);
        painter.drawText(text.box, Qt::AlignCenter, text.text);
    }
}

void paintGridNames(QPainter& painter, const MapLabels& labels) {
    painter.setPen(GRID_GREEN);
    for (const PlacedText& text : labels.grid) {
        painter.setFont(text.font);
        painter.drawText(text.box, Qt::AlignCenter, text.text);
    }
}

void paintCompassRing(QPainter& painter, const MapGeometry& geometry) {
    const double r = geometry.radius();
    const double unit = geometry.sizeUnit();
    painter.setPen(QPen(DIAL_BLUE, 2 * unit));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(geometry.centre(), r, r);
    painter.setFont(fontOfSize(13 * unit, true));
    const std::array<QString, 4> cardinal{QStringLiteral("N"), QStringLiteral("E"),
                                          QStringLiteral("S"), QStringLiteral("W")};
    for (int degrees = 0; degrees < 360; degrees += 10) {
        const double angle = degrees * RADIANS_PER_DEGREE;
        const QPointF direction(std::sin(angle), -std::cos(angle));
        const double length = degrees % 30 == 0 ? 12 * unit : 7 * unit;
        painter.setPen(QPen(DIAL_BLUE, degrees % 30 == 0 ? 1.6 * unit : 1 * unit));
        painter.drawLine(geometry.centre() + direction * r,
                         geometry.centre() + direction * (r + length));
        if (degrees % 30 == 0) {
            const QString text =
                degrees % 90 == 0 ? cardinal[degrees / 90] : QString::number(degrees);
            const QPointF at = geometry.centre() + direction * (r + 26 * unit);
            painter.drawText(
                QRectF(at - QPointF(24 * unit, 10 * unit), QSizeF(48 * unit, 20 * unit)),
                Qt::AlignCenter, text);
        }
    }
}

/// A text's box of its size in the font's metrics, centred on a point.
PlacedText textAt(const QString& text, const QFont& font, const QFontMetricsF& metrics,
                  QPointF centre, double padding) {
    const QSizeF size(metrics.horizontalAdvance(text) + 2 * padding,
                      metrics.height() + 2 * padding);
    return {text, QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size), font};
}

PlacedText textAt(const QString& text, const QFont& font, QPointF centre, double padding) {
    return textAt(text, font, QFontMetricsF(font), centre, padding);
}

/// Texts' boxes in one font, each text measured once: a finer level's names repeat from cell to
/// cell ("55" in every square), and shaping a text costs far more than looking it up.
class TextBoxes {
public:
    explicit TextBoxes(const QFont& font)
        : font_(font), metrics_(font), height_(metrics_.height()) {}

    PlacedText at(const QString& text, QPointF centre, double padding) {
        const auto [known, fresh] = advances_.try_emplace(text, 0.0);
        if (fresh) {
            known->second = metrics_.horizontalAdvance(text);
        }
        const QSizeF size(known->second + 2 * padding, height_ + 2 * padding);
        return {text, QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size), font_};
    }

private:
    QFont font_;
    QFontMetricsF metrics_;
    double height_;
    std::map<QString, double> advances_;
};

/// The range rings' distances, just above each ring on the way north.
void addRingLabels(const MapGeometry& geometry, LabelScene& scene) {
    const double unit = geometry.sizeUnit();
    const QFont font = fontOfSize(9 * unit);
    const QFontMetricsF metrics(font);
    for (const double distance : ringDistances(geometry)) {
        const QString text = distanceText(distance, geometry.unit());
        const double r = pixelsOut(geometry, distance);
        const QSizeF size(metrics.horizontalAdvance(text), metrics.height());
        const QPointF topLeft =
            geometry.centre() + QPointF(3 * unit, -r - 2 * unit - size.height());
        scene.fixed.push_back({text, QRectF(topLeft, size), font});
    }
}

/// Each square's four characters in the middle of the part of it in view.
void addSquareNames(const MapGeometry& geometry, const GridLevels& levels, LabelScene& scene) {
    const double unit = geometry.sizeUnit();
    const AzimuthalEquidistant& projection = geometry.projection();
    const QFont squareFont = fontOfSize(CELL_NAME_SIZE * unit, levels.drawn > 2);
    const QFontMetricsF squareMetrics(squareFont);
    // A square whose centre is in range is named there; one only partly in view, in the middle of
    // the samples of the disc that fall in it.
    constexpr int COLUMNS = 180;  // squares two degrees wide
    constexpr int ROWS = 180;     // and one degree high
    constexpr int SAMPLE_RINGS = 24;
    constexpr int SAMPLE_BEARINGS = 72;
    struct Sighting {
        QPointF sum;
        int count = 0;
        bool centreInRange = false;
    };
    std::map<int, Sighting> seen;
    // Only the rows whose latitude is near enough can hold a centre in range.
    const LatitudeSpan shown = latitudesShown(geometry, 1);
    for (int column = 0; column < COLUMNS; ++column) {
        for (int row = 0; row < ROWS; ++row) {
            const GridPosition centre{-89.5 + row, -179.0 + 2 * column};
            if (centre.latitude >= shown.south && centre.latitude <= shown.north &&
                projection.distanceKm(centre) <= geometry.rangeKm()) {
                seen[column * ROWS + row] = {geometry.toPicture(centre), 1, true};
            }
        }
    }
    for (int ring = 1; ring <= SAMPLE_RINGS; ++ring) {
        const double km = geometry.rangeKm() * ring / SAMPLE_RINGS;
        for (int bearing = 0; bearing < SAMPLE_BEARINGS; ++bearing) {
            const double angle = bearing * 360.0 / SAMPLE_BEARINGS * RADIANS_PER_DEGREE;
            const PlanePoint plane{km * std::sin(angle), km * std::cos(angle)};
            const GridPosition at = projection.inverse(plane);
            const int column =
                std::clamp(static_cast<int>(std::floor((at.longitude + 180) / 2)), 0, COLUMNS - 1);
            const int row = std::clamp(static_cast<int>(std::floor(at.latitude + 90)), 0, ROWS - 1);
            Sighting& sighting = seen[column * ROWS + row];
            if (!sighting.centreInRange) {
                sighting.sum += geometry.toPicture(plane);
                ++sighting.count;
            }
        }
    }
    for (const auto& [index, sighting] : seen) {
        const int column = index / ROWS;
        const int row = index % ROWS;
        const QString name = QString(QChar('A' + column / 10)) + QChar('A' + row / 10) +
                             QChar('0' + column % 10) + QChar('0' + row % 10);
        scene.cells.push_back({textAt(name, squareFont, squareMetrics,
                                      sighting.sum / sighting.count, TEXT_PADDING * unit),
                               -90.0 + row, -180.0 + 2 * column, 1, 2});
    }
}

/// The grid's names: each field's two letters at its centre, where the centre is in range; where
/// squares are named, each square's four characters in the middle of the part of it in view; and
/// each cell of a finer level drawn at its centre, where the centre is in range.
void addGridNames(const MapGeometry& geometry, LabelScene& scene) {
    const double unit = geometry.sizeUnit();
    const AzimuthalEquidistant& projection = geometry.projection();
    const GridLevels levels = gridLevels(geometry);
    const bool squares = levels.drawn >= 2;
    const QFont fieldFont = squares ? fontOfSize(11 * unit, true) : fontOfSize(9 * unit);
    const QFontMetricsF fieldMetrics(fieldFont);
    for (int east = 0; east < 18; ++east) {
        for (int north = 0; north < 18; ++north) {
            const GridPosition centre{-85.0 + north * 10, -170.0 + east * 20};
            if (projection.distanceKm(centre) > geometry.rangeKm()) {
                continue;
            }
            const QString name = QString(QChar('A' + east)) + QChar('A' + north);
            scene.cells.push_back({textAt(name, fieldFont, fieldMetrics, geometry.toPicture(centre),
                                          TEXT_PADDING * unit),
                                   centre.latitude - 5, centre.longitude - 10, 10, 20});
        }
    }
    if (levels.names[1] == CellNames::Whole) {
        addSquareNames(geometry, levels, scene);
    }
    if (levels.drawn <= 2) {
        return;
    }
    const ViewBounds view = viewBounds(geometry);
    for (int level = 2; level < levels.drawn; ++level) {
        // A level's names bold where a finer level's are drawn among them.
        if (levels.names[level] == CellNames::None) {
            continue;
        }
        TextBoxes boxes(fontOfSize(CELL_NAME_SIZE * unit, level + 1 < levels.drawn));
        const GridStep& step = GRID_STEPS[level];
        const CellSpan span = cellSpan(view, step);
        const long columns = std::lround(FULL_TURN_DEG / step.width);
        for (long column = span.firstColumn; column <= span.lastColumn; ++column) {
            const long wrapped = (column % columns + columns) % columns;
            for (long row = span.firstRow; row <= span.lastRow; ++row) {
                const GridPosition centre{-90 + (row + 0.5) * step.height,
                                          -180 + (wrapped + 0.5) * step.width};
                if (projection.distanceKm(centre) > geometry.rangeKm()) {
                    continue;
                }
                QString name = cellName(wrapped, row, level);
                if (levels.names[level] == CellNames::Own) {
                    name = name.right(2);
                }
                scene.cells.push_back(
                    {boxes.at(name, geometry.toPicture(centre), TEXT_PADDING * unit),
                     centre.latitude - step.height / 2, centre.longitude - step.width / 2,
                     step.height, step.width});
            }
        }
    }
}

/// A path's straight piece on the picture: a great circle through the station is a line through
/// the centre.
struct PathLine {
    QLineF line;
    bool longPath;
};

/// The paths to the targets, in the order they are drawn: each target's long path first, where
/// asked for, then its short path.
std::vector<PathLine> pathLines(const MapRequest& request, const MapGeometry& geometry) {
    const AzimuthalEquidistant& projection = geometry.projection();
    const bool wholeGlobe = geometry.rangeKm() >= projection.rimKm();
    // Beyond the range a path ends at the rim, under the compass ring, instead of far outside
    // the picture, which would cost rasterizing out to the picture's edge for nothing.
    const double reach = geometry.radius();
    const auto withinReach = [&](QPointF point) {
        const double away = distance(point, geometry.centre());
        return away <= reach ? point
                             : geometry.centre() + (point - geometry.centre()) * (reach / away);
    };
    std::vector<PathLine> lines;
    lines.reserve(request.targets.size() * (request.longPath ? 3 : 1));
    for (const MapTarget& target : request.targets) {
        const QPointF at = withinReach(geometry.toPicture(target.position));
        if (request.longPath) {
            // The long way leaves opposite the bearing, reaches the antipode on the rim and comes
            // back from the rim at the bearing itself.
            const double bearing = projection.bearingDeg(target.position);
            lines.push_back(
                {QLineF(geometry.centre(), withinReach(geometry.onRim(bearing + 180))), true});
            if (wholeGlobe) {
                lines.push_back({QLineF(geometry.onRim(bearing), at), true});
            }
        }
        lines.push_back({QLineF(geometry.centre(), at), false});
    }
    return lines;
}

/// Where a path to a target beyond the range meets the rim, and the way it points.
struct RimArrow {
    QPointF tip;
    QPointF direction;  ///< outwards, of length 1
};

std::optional<RimArrow> rimArrow(const MapGeometry& geometry, const MapTarget& target) {
    if (geometry.projection().distanceKm(target.position) <= geometry.rangeKm()) {
        return std::nullopt;
    }
    const QPointF out = geometry.toPicture(target.position) - geometry.centre();
    const QPointF direction = out / std::hypot(out.x(), out.y());
    // The tip stops just inside the compass ring's stroke.
    return RimArrow{geometry.centre() + direction * (geometry.radius() - geometry.sizeUnit()),
                    direction};
}

QPolygonF arrowhead(const RimArrow& arrow, double unit) {
    const QPointF back = arrow.tip - arrow.direction * ARROW_LENGTH * unit;
    const QPointF side(-arrow.direction.y(), arrow.direction.x());
    return QPolygonF(
        {arrow.tip, back + side * ARROW_HALF_WIDTH * unit, back - side * ARROW_HALF_WIDTH * unit});
}

/// A target's distance and bearing as velmoro-path gives them, on its sphere in whole units and
/// whole degrees; with the long path's after them where the map shows long paths.
QString figuresText(const MapRequest& request, const MapTarget& target, bool withBearing) {
    RunFigures figures;
    figures.path = computePath(request.home.latitude, request.home.longitude,
                               target.position.latitude, target.position.longitude);
    figures.shownAzimuthDeg = figures.path.azimuthDeg;
    const auto whole = [&](double distance, double bearing) {
        QString text = QString::number(distance, 'f', 0) + unitSuffix(request.unit);
        if (withBearing) {
            text += QStringLiteral(" %1°").arg(bearing, 0, 'f', 0);
        }
        return text;
    };
    QString text = whole(wholeDistance(figures, request.unit), figures.shownAzimuthDeg);
    if (withBearing && request.longPath) {
        const LongPath rest = longPath(figures, request.unit);
        text += QStringLiteral(", LP ") + whole(rest.distance, rest.azimuthDeg);
    }
    return text;
}

/// Each target's label: in range beside its point, whose mark no text covers; beyond the range
/// beside its arrowhead on the rim, with its distance.
void addTargetLabels(const MapRequest& request, const MapGeometry& geometry, LabelScene& scene) {
    const double unit = geometry.sizeUnit();
    const QFont font = fontOfSize(9 * unit);
    const QFontMetricsF metrics(font);
    std::set<std::tuple<QString, double, double>> shown;
    for (const MapTarget& target : request.targets) {
        const std::optional<RimArrow> arrow = rimArrow(geometry, target);
        QPointF at;
        if (arrow) {
            at = arrow->tip - arrow->direction * (ARROW_LENGTH / 2) * unit;
            const QPointF corner(ARROW_LENGTH / 2 * unit, ARROW_LENGTH / 2 * unit);
            scene.taken.push_back(QRectF(at - corner, at + corner));
        } else {
            at = geometry.toPicture(target.position);
            const QPointF corner(TARGET_POINT_RADIUS * unit, TARGET_POINT_RADIUS * unit);
            scene.taken.push_back(QRectF(at - corner, at + corner));
        }
        QString text = shownLabel(target.label);
        if (arrow || request.labelFigures) {
            const QString figures = figuresText(request, target, request.labelFigures);
            text = text.isEmpty() ? figures : text + QLatin1Char(' ') + figures;
        }
        if (text.isEmpty()) {
            continue;
        }
        // The same station at the same place, as a log holds it once for each contact, is
        // labelled once.
        if (!shown.insert({text, at.x(), at.y()}).second) {
            continue;
        }
        const QSizeF size(metrics.horizontalAdvance(text) + 2 * TEXT_PADDING * unit,
                          metrics.height() + 2 * TEXT_PADDING * unit);
        scene.points.push_back(
            {text, font, size, at, geometry.centre(), arrow ? RIM_LABEL_SLIDE : 0.0});
    }
}

/// How many targets lie beyond the range, each place and label once.
int targetsBeyond(const MapRequest& request, const MapGeometry& geometry) {
    std::set<std::tuple<QString, double, double>> beyond;
    for (const MapTarget& target : request.targets) {
        if (const std::optional<RimArrow> arrow = rimArrow(geometry, target)) {
            beyond.insert({target.label, arrow->tip.x(), arrow->tip.y()});
        }
    }
    return static_cast<int>(beyond.size());
}

/// The legend's note of the targets beyond the range, if any.
QString beyondNote(int count) {
    if (count == 0) {
        return {};
    }
    return count == 1 ? QStringLiteral(" — 1 target beyond the range")
                      : QStringLiteral(" — %1 targets beyond the range").arg(count);
}

/// The legend's note of the labels left out, if any.
QString leftOutNote(int count) {
    if (count == 0) {
        return {};
    }
    return count == 1 ? QStringLiteral(" — 1 label left out: no room")
                      : QStringLiteral(" — %1 labels left out: no room").arg(count);
}

void paintTargets(QPainter& painter, const MapGeometry& geometry, const MapRequest& request) {
    QPen path(NEEDLE_RED, PATH_WIDTH * geometry.sizeUnit());
    path.setCapStyle(Qt::FlatCap);
    QPen longPath = path;
    longPath.setDashPattern(dashPattern(painter, PATH_WIDTH, LONG_PATH_DASH * PATH_WIDTH,
                                        LONG_PATH_GAP * PATH_WIDTH, geometry.sizeUnit()));
    for (const PathLine& line : pathLines(request, geometry)) {
        painter.setPen(line.longPath ? longPath : path);
        painter.drawLine(line.line);
    }
    // Each arrowhead drawn once however many targets share its place: a log holds thousands
    // beyond a short range.
    painter.setPen(Qt::NoPen);
    painter.setBrush(NEEDLE_RED);
    std::set<std::pair<long, long>> drawn;
    for (const MapTarget& target : request.targets) {
        if (const std::optional<RimArrow> arrow = rimArrow(geometry, target)) {
            const QPointF tip = arrow->tip / (ARROW_PLACE * geometry.sizeUnit());
            if (drawn.insert({std::lround(tip.x()), std::lround(tip.y())}).second) {
                painter.drawConvexPolygon(arrowhead(*arrow, geometry.sizeUnit()));
            }
        }
    }
}

/// The targets' points and labels.
void paintTargetMarks(QPainter& painter, const MapGeometry& geometry, const MapRequest& request,
                      const MapLabels& labels) {
    const double unit = geometry.sizeUnit();
    painter.setPen(Qt::NoPen);
    painter.setBrush(TARGET_INK);
    for (const MapTarget& target : request.targets) {
        if (geometry.projection().distanceKm(target.position) > geometry.rangeKm()) {
            continue;
        }
        painter.drawEllipse(geometry.toPicture(target.position), TARGET_POINT_RADIUS * unit,
                            TARGET_POINT_RADIUS * unit);
    }
    painter.setPen(QPen(TARGET_INK, LEADER_WIDTH * unit));
    for (const QLineF& leader : labels.leaders) {
        painter.drawLine(leader);
    }
    painter.setPen(TARGET_INK);
    for (const PlacedText& text : labels.targets) {
        painter.setFont(text.font);
        painter.drawText(text.box, Qt::AlignCenter, text.text);
    }
}

void paintTitleAndScale(QPainter& painter, const MapGeometry& geometry, const MapRequest& request,
                        int labelsLeftOut, int beyond) {
    const double unit = geometry.sizeUnit();
    const GridPosition home = request.home;
    const QString coordinates = QStringLiteral("%1° %2  %3° %4")
                                    .arg(std::fabs(home.latitude), 0, 'f', 3)
                                    .arg(home.latitude < 0 ? QLatin1Char('S') : QLatin1Char('N'))
                                    .arg(std::fabs(home.longitude), 0, 'f', 3)
                                    .arg(home.longitude < 0 ? QLatin1Char('W') : QLatin1Char('E'));
    painter.setPen(TARGET_INK);
    painter.setFont(fontOfSize(16 * unit, true));
    painter.drawText(QPointF(14 * unit, 26 * unit), request.homeLocator);
    painter.setFont(fontOfSize(11 * unit));
    painter.drawText(
        QPointF(14 * unit, 44 * unit),
        coordinates + QStringLiteral(" — azimuthal equidistant, out to ") +
            distanceText(inUnit(geometry.rangeKm(), geometry.unit()), geometry.unit()) +
            beyondNote(beyond) + leftOutNote(labelsLeftOut));
    if (request.greyline) {
        const UtcTime& moment = *request.greyline;
        painter.drawText(QPointF(14 * unit, 60 * unit),
                         QStringLiteral("Day and night at %1-%2-%3 %4:%5 UTC")
                             .arg(moment.date.year, 4, 10, QLatin1Char('0'))
                             .arg(moment.date.month, 2, 10, QLatin1Char('0'))
                             .arg(moment.date.day, 2, 10, QLatin1Char('0'))
                             .arg(moment.hour, 2, 10, QLatin1Char('0'))
                             .arg(moment.minute, 2, 10, QLatin1Char('0')));
    }

    // A scale bar of a round length near a fifth of the disk's radius.
    const double target = inUnit(geometry.rangeKm(), geometry.unit()) / 5;
    const double magnitude = std::pow(10, std::floor(std::log10(target)));
    double distance = magnitude;
    for (double factor : {2.0, 5.0, 10.0}) {
        if (magnitude * factor <= target) {
            distance = magnitude * factor;
        }
    }
    const double length = pixelsOut(geometry, distance);
    const double size = request.size;
    const QPointF start(14 * unit, size - 18 * unit);
    painter.setPen(QPen(TARGET_INK, 1.5 * unit));
    painter.drawLine(start, start + QPointF(length, 0));
    for (double x : {0.0, length}) {
        painter.drawLine(start + QPointF(x, -5 * unit), start + QPointF(x, 0));
    }
    painter.setFont(fontOfSize(10 * unit));
    painter.drawText(start + QPointF(0, -8 * unit), distanceText(distance, geometry.unit()));
}

}  // namespace

GridLevels gridLevels(const MapGeometry& geometry) {
    GridLevels levels;
    levels.drawn = 1;
    levels.names[0] = CellNames::Whole;
    if (geometry.rangeKm() > SQUARE_RANGE_KM) {
        return levels;
    }
    levels.drawn = 2;
    const double unit = geometry.sizeUnit();
    const QFont font = fontOfSize(CELL_NAME_SIZE * unit);
    const auto holds = [&](int level, const QString& name, double room) {
        const QSizeF cell = cellOnPicture(geometry, GRID_STEPS[level]);
        const QSizeF box = textAt(name, font, {}, TEXT_PADDING * unit).box.size();
        return cell.width() >= room * box.width() && cell.height() >= room * box.height();
    };
    // Squares are named once a square at the station's own latitude holds its name: on ranges
    // where they are narrower, the names would fill only the squares nearer the equator.
    levels.names[1] = holds(1, QStringLiteral("MM00"), 1) ? CellNames::Whole : CellNames::None;
    const std::array<QString, GRID_LEVELS> own{QString(), QString(), QStringLiteral("MM"),
                                               QStringLiteral("00")};
    const std::array<QString, GRID_LEVELS> whole{QString(), QString(), QStringLiteral("MM00MM"),
                                                 QStringLiteral("MM00MM00")};
    // A finer level is drawn where its cells could carry their own characters, and named where
    // they carry the whole locator, or their own characters with room between the names.
    for (int level = 2; level < GRID_LEVELS && holds(level, own[level], FINE_NAME_ROOM); ++level) {
        levels.drawn = level + 1;
        if (holds(level, whole[level], FINE_NAME_ROOM)) {
            levels.names[level] = CellNames::Whole;
        } else if (holds(level, own[level], OWN_NAME_ROOM)) {
            levels.names[level] = CellNames::Own;
        }
    }
    return levels;
}

MapLabels layOutLabels(const MapRequest& request, const MapGeometry& geometry) {
    const double unit = geometry.sizeUnit();
    LabelScene scene;
    scene.discCentre = geometry.centre();
    scene.freeRadius = geometry.radius() - RIM_CLEARANCE * unit;
    scene.pictureSize = request.size;
    scene.unit = unit;
    scene.markRadius = TARGET_POINT_RADIUS;
    scene.labelGap = LABEL_GAP;
    scene.pathClearance = PATH_CLEARANCE;
    for (const PathLine& line : pathLines(request, geometry)) {
        scene.paths.push_back(line.line);
    }
    const QPointF home(HOME_MARK_RADIUS * unit, HOME_MARK_RADIUS * unit);
    scene.taken.push_back(QRectF(geometry.centre() - home, geometry.centre() + home));
    addRingLabels(geometry, scene);
    // The targets' labels come before the grid's names, which fill the room they leave.
    addTargetLabels(request, geometry, scene);
    if (request.grid) {
        addGridNames(geometry, scene);
    }
    scene.positionAt = [&geometry](QPointF point) {
        return geometry.projection().inverse(
            {(point.x() - geometry.centre().x()) / geometry.scale(),
             (geometry.centre().y() - point.y()) / geometry.scale()});
    };
    return placeLabels(scene);
}

QString shownLabel(const QString& label) {
    constexpr char16_t CONTROL_PICTURES = 0x2400;  // U+2400 + c pictures control character c
    constexpr char16_t DELETE_PICTURE = 0x2421;
    QString shown;
    shown.reserve(label.size());
    for (qsizetype i = 0; i < label.size(); ++i) {
        const QChar c = label[i];
        if (c.unicode() < 0x20) {
            shown += QChar(static_cast<char16_t>(CONTROL_PICTURES + c.unicode()));
        } else if (c.unicode() == 0x7F) {
            shown += QChar(DELETE_PICTURE);
        } else if (c.unicode() == 0xFFFE || c.unicode() == 0xFFFF) {
            shown += QChar(QChar::ReplacementCharacter);
        } else if (c.isHighSurrogate() && i + 1 < label.size() && label[i + 1].isLowSurrogate()) {
            shown += c;
            shown += label[++i];
        } else if (c.isSurrogate()) {
            shown += QChar(QChar::ReplacementCharacter);
        } else {
            shown += c;
        }
    }
    return shown;
}

MapGeometry::MapGeometry(const MapRequest& request)
    : projection_(request.home),
      centre_(request.size / 2.0, request.size * DISK_CENTRE_Y),
      radius_(request.size * DISK_RADIUS),
      rangeKm_(request.rangeKm ? std::min(*request.rangeKm, projection_.rimKm())
                               : projection_.rimKm()),
      scale_(radius_ / rangeKm_),
      sizeUnit_(radius_ / SIZE_UNITS_PER_RADIUS),
      unit_(request.unit) {}

QPointF MapGeometry::toPicture(PlanePoint point) const {
    return {centre_.x() + point.x * scale_, centre_.y() - point.y * scale_};
}

QPointF MapGeometry::toPicture(GridPosition position) const {
    return toPicture(projection_.forward(position));
}

QPointF MapGeometry::onRim(double bearingDeg) const {
    const double angle = bearingDeg * RADIANS_PER_DEGREE;
    const double rim = projection_.rimKm() * scale_;
    return {centre_.x() + rim * std::sin(angle), centre_.y() - rim * std::cos(angle)};
}

void paintBeamMap(QPainter& painter, const MapRequest& request) {
    const MapGeometry geometry(request);
    const LineProjector projector(geometry);
    const MapLabels labels = layOutLabels(request, geometry);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(QRectF(0, 0, request.size, request.size), Qt::white);

    QPainterPath disk;
    disk.addEllipse(geometry.centre(), geometry.radius(), geometry.radius());
    painter.fillPath(disk, OCEAN);
    // Where the sun stands overhead, from the same table of the date as velmoro-path --sun.
    std::optional<GridPosition> sun;
    if (request.greyline) {
        const UtcTime& moment = *request.greyline;
        sun = SunTable(moment.date).overhead(moment.hour * MINUTES_PER_HOUR + moment.minute);
    }
    painter.save();
    painter.setClipPath(disk);
    paintLand(painter, geometry, projector);
    if (sun) {
        paintGreyline(painter, geometry, projector, *sun);
    }
    if (request.grid) {
        paintGrid(painter, geometry, projector);
        paintGridNames(painter, labels);
    }
    paintRangeRings(painter, geometry, labels);
    // The paths stop at the rim themselves, and rasterize faster without the disk's clip.
    painter.setClipping(false);
    paintTargets(painter, geometry, request);
    painter.setClipping(true);
    const double unit = geometry.sizeUnit();
    painter.setPen(QPen(DIAL_BLUE, 1.5 * unit));
    painter.setBrush(Qt::white);
    painter.drawEllipse(geometry.centre(), HOME_MARK_RADIUS * unit, HOME_MARK_RADIUS * unit);
    painter.restore();
    // What the projector draws a little past the rim is covered up to the compass ring: SVG
    // drawn with Qt 6.4 keeps no clip.
    QPainterPath beyondRim;
    beyondRim.setFillRule(Qt::OddEvenFill);
    const double maskOut = geometry.radius() + RIM_MASK_PX + RIM_MASK * unit;
    beyondRim.addEllipse(geometry.centre(), maskOut, maskOut);
    beyondRim.addEllipse(geometry.centre(), geometry.radius(), geometry.radius());
    painter.fillPath(beyondRim, Qt::white);
    if (sun) {
        paintSubsolarPoint(painter, geometry, *sun);
    }
    paintTargetMarks(painter, geometry, request, labels);
    paintCompassRing(painter, geometry);
    paintTitleAndScale(painter, geometry, request, labels.targetsLeftOut,
                       targetsBeyond(request, geometry));
}

QImage renderBeamMap(const MapRequest& request, qreal devicePixelRatio) {
    const int pixels = static_cast<int>(std::lround(request.size * devicePixelRatio));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    QPainter painter(&image);
    paintBeamMap(painter, request);
    painter.end();
    return image;
}

std::optional<MapFormat> formatOf(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos) {
        return std::nullopt;
    }
    const QString suffix = QString::fromLatin1(path.substr(dot + 1)).toLower();
    if (suffix == QLatin1String("png")) {
        return MapFormat::Png;
    }
    if (suffix == QLatin1String("svg")) {
        return MapFormat::Svg;
    }
    if (suffix == QLatin1String("pdf")) {
        return MapFormat::Pdf;
    }
    return std::nullopt;
}

std::optional<QByteArray> encodeBeamMap(const MapRequest& request, MapFormat format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    switch (format) {
        case MapFormat::Png: {
            // The map is opaque to its edges: written without an alpha channel, the encoder
            // has a quarter less to filter and compress, and no premultiplied colours to undo.
            QImage image = renderBeamMap(request);
            image.convertTo(QImage::Format_RGB32);
            if (!image.save(&buffer, "PNG")) {
                return std::nullopt;
            }
            break;
        }
        case MapFormat::Svg: {
            QSvgGenerator svg;
            svg.setOutputDevice(&buffer);
            svg.setSize(QSize(request.size, request.size));
            svg.setViewBox(QRect(0, 0, request.size, request.size));
            svg.setTitle(QStringLiteral("Beam map from %1").arg(request.homeLocator));
            QPainter painter(&svg);
            paintBeamMap(painter, request);
            painter.end();
            break;
        }
        case MapFormat::Pdf: {
            QPdfWriter pdf(&buffer);
            pdf.setTitle(QStringLiteral("Beam map from %1").arg(request.homeLocator));
            pdf.setPageSize(QPageSize(QSizeF(request.size, request.size), QPageSize::Point));
            pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
            QPainter painter(&pdf);
            painter.scale(pdf.width() / static_cast<double>(request.size),
                          pdf.height() / static_cast<double>(request.size));
            paintBeamMap(painter, request);
            painter.end();
            break;
        }
    }
    buffer.close();
    return bytes;
}

}  // namespace velmoro::map
