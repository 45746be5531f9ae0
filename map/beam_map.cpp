#include "map/beam_map.h"

#include <QFileInfo>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>

#include <array>
#include <cmath>
#include <numbers>

#include "map/line_projector.h"
#include "map/world_data.h"

namespace velmoro::map {

namespace {

constexpr double RADIANS_PER_DEGREE = std::numbers::pi / 180;
constexpr double DISK_RADIUS = 0.41;     // of the picture's size: room for the ring and title
constexpr double DISK_CENTRE_Y = 0.515;  // of the size: the title takes a little more room above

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

double distance(QPointF a, QPointF b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

GridPosition antipodeOf(GridPosition position) {
    return {-position.latitude,
            position.longitude > 0 ? position.longitude - 180 : position.longitude + 180};
}

/// A round step for range rings: between three and eight rings out to the rim.
double ringStepKm(double rangeKm) {
    for (double step : {0.1, 0.2, 0.25, 0.5, 1.0, 2.0, 2.5, 5.0, 10.0, 20.0, 25.0, 50.0, 100.0,
                        200.0, 250.0, 500.0, 1000.0, 2000.0, 2500.0, 5000.0}) {
        if (rangeKm / step <= 8) {
            return step;
        }
    }
    return 10000;
}

/// Whole kilometres, and tenths and hundredths where a short range needs them.
QString kilometres(double km) {
    QString figure = QString::number(km, 'f', km < 10 ? 2 : 0);
    if (figure.contains(QLatin1Char('.'))) {
        while (figure.endsWith(QLatin1Char('0'))) {
            figure.chop(1);
        }
        if (figure.endsWith(QLatin1Char('.'))) {
            figure.chop(1);
        }
    }
    return figure + QStringLiteral(" km");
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

void paintGrid(QPainter& painter, const MapGeometry& geometry, const LineProjector& projector) {
    constexpr double SQUARE_RANGE_KM = 3000;  // squares are readable out to this range
    const bool squares = geometry.rangeKm() <= SQUARE_RANGE_KM;
    const double lonStep = squares ? 2 : 20;
    const double latStep = squares ? 1 : 10;
    QPainterPath lines;
    for (double lon = -180; lon < 180; lon += lonStep) {
        GeoLine meridian;
        for (double lat = -90; lat <= 90; lat += 1) {
            meridian.push_back({lat, lon});
        }
        projector.project(meridian, lines, false);
    }
    for (double lat = -90 + latStep; lat < 90; lat += latStep) {
        GeoLine parallel;
        for (double lon = -180; lon <= 180; lon += 1) {
            parallel.push_back({lat, lon});
        }
        projector.project(parallel, lines, false);
    }
    const double unit = geometry.radius() / 400;
    painter.strokePath(lines, QPen(GRID_GREEN, squares ? 0.5 : 0.8, Qt::DotLine));
    // Field names at the fields' centres, where they fall within range.
    painter.setPen(GRID_GREEN);
    painter.setFont(fontOfSize(9 * unit));
    for (int east = 0; east < 18; ++east) {
        for (int north = 0; north < 18; ++north) {
            const GridPosition centre{-85.0 + north * 10, -170.0 + east * 20};
            if (geometry.projection().distanceKm(centre) > geometry.rangeKm()) {
                continue;
            }
            // Only where the field is drawn wide enough to hold its name.
            const QPointF west = geometry.toPicture(GridPosition{centre.latitude, centre.longitude - 5});
            const QPointF eastward = geometry.toPicture(GridPosition{centre.latitude, centre.longitude + 5});
            if (distance(west, eastward) < 18 * unit) {
                continue;
            }
            const QString name = QString(QChar('A' + east)) + QChar('A' + north);
            painter.drawText(QRectF(geometry.toPicture(centre) - QPointF(20 * unit, 8 * unit),
                                    QSizeF(40 * unit, 16 * unit)),
                             Qt::AlignCenter, name);
        }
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
                   const UtcTime& moment) {
    constexpr double QUARTER_TURN_DEG = 90;
    const GridPosition sun = subsolarPoint(julianDay(moment));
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
    painter.strokePath(terminator, QPen(TERMINATOR_COLOUR, 1.2 * geometry.radius() / 400));
}

void paintSubsolarPoint(QPainter& painter, const MapGeometry& geometry, const UtcTime& moment) {
    const GridPosition sun = subsolarPoint(julianDay(moment));
    if (geometry.projection().distanceKm(sun) > geometry.rangeKm()) {
        return;
    }
    const double unit = geometry.radius() / 400;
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

void paintRangeRings(QPainter& painter, const MapGeometry& geometry) {
    const double step = ringStepKm(geometry.rangeKm());
    const double unit = geometry.radius() / 400;
    painter.setFont(fontOfSize(9 * unit));
    for (double km = step; km < geometry.rangeKm() - step / 4; km += step) {
        const double r = km * geometry.scale();
        painter.setPen(QPen(RING_GREY, 0.7, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(geometry.centre(), r, r);
        painter.setPen(RING_GREY);
        painter.drawText(geometry.centre() + QPointF(3 * unit, -r - 2 * unit), kilometres(km));
    }
}

void paintCompassRing(QPainter& painter, const MapGeometry& geometry) {
    const double r = geometry.radius();
    const double unit = r / 400;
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
            painter.drawText(QRectF(at - QPointF(24 * unit, 10 * unit), QSizeF(48 * unit, 20 * unit)),
                             Qt::AlignCenter, text);
        }
    }
}

void paintTargets(QPainter& painter, const MapGeometry& geometry, const MapRequest& request) {
    const double unit = geometry.radius() / 400;
    const AzimuthalEquidistant& projection = geometry.projection();
    const bool wholeGlobe = geometry.rangeKm() >= projection.rimKm();
    QPen path(NEEDLE_RED, 1.2 * unit);
    path.setCapStyle(Qt::FlatCap);
    QPen longPath = path;
    longPath.setStyle(Qt::DashLine);
    // Beyond the range a path ends at the rim, under the compass ring, instead of far outside
    // the picture, which would cost rasterizing out to the picture's edge for nothing.
    const double reach = geometry.radius();
    const auto withinReach = [&](QPointF point) {
        const double away = distance(point, geometry.centre());
        return away <= reach ? point
                             : geometry.centre() + (point - geometry.centre()) * (reach / away);
    };
    for (const MapTarget& target : request.targets) {
        const QPointF at = withinReach(geometry.toPicture(target.position));
        if (request.longPath) {
            // The long way leaves opposite the bearing, reaches the antipode on the rim and comes
            // back from the rim at the bearing itself.
            const double bearing = projection.bearingDeg(target.position);
            painter.setPen(longPath);
            painter.drawLine(geometry.centre(), withinReach(geometry.onRim(bearing + 180)));
            if (wholeGlobe) {
                painter.drawLine(geometry.onRim(bearing), at);
            }
        }
        painter.setPen(path);
        painter.drawLine(geometry.centre(), at);
    }
}

/// The targets' points and labels, over the rim too, so that no label is cut.
void paintTargetMarks(QPainter& painter, const MapGeometry& geometry, const MapRequest& request) {
    const double unit = geometry.radius() / 400;
    painter.setFont(fontOfSize(9 * unit));
    for (const MapTarget& target : request.targets) {
        if (geometry.projection().distanceKm(target.position) > geometry.rangeKm()) {
            continue;
        }
        const QPointF at = geometry.toPicture(target.position);
        painter.setPen(Qt::NoPen);
        painter.setBrush(TARGET_INK);
        painter.drawEllipse(at, 2.6 * unit, 2.6 * unit);
        painter.setPen(TARGET_INK);
        painter.drawText(at + QPointF(4 * unit, -4 * unit), target.label);
    }
}

void paintTitleAndScale(QPainter& painter, const MapGeometry& geometry, const MapRequest& request) {
    const double unit = geometry.radius() / 400;
    const GridPosition home = request.home;
    const QString coordinates =
        QStringLiteral("%1° %2  %3° %4")
            .arg(std::fabs(home.latitude), 0, 'f', 3)
            .arg(home.latitude < 0 ? QLatin1Char('S') : QLatin1Char('N'))
            .arg(std::fabs(home.longitude), 0, 'f', 3)
            .arg(home.longitude < 0 ? QLatin1Char('W') : QLatin1Char('E'));
    painter.setPen(TARGET_INK);
    painter.setFont(fontOfSize(16 * unit, true));
    painter.drawText(QPointF(14 * unit, 26 * unit), request.homeLocator);
    painter.setFont(fontOfSize(11 * unit));
    painter.drawText(QPointF(14 * unit, 44 * unit),
                     coordinates + QStringLiteral(" — azimuthal equidistant, out to ") +
                         kilometres(geometry.rangeKm()));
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
    const double target = geometry.rangeKm() / 5;
    const double magnitude = std::pow(10, std::floor(std::log10(target)));
    double km = magnitude;
    for (double factor : {2.0, 5.0, 10.0}) {
        if (magnitude * factor <= target) {
            km = magnitude * factor;
        }
    }
    const double length = km * geometry.scale();
    const double size = request.size;
    const QPointF start(14 * unit, size - 18 * unit);
    painter.setPen(QPen(TARGET_INK, 1.5 * unit));
    painter.drawLine(start, start + QPointF(length, 0));
    for (double x : {0.0, length}) {
        painter.drawLine(start + QPointF(x, -5 * unit), start + QPointF(x, 0));
    }
    painter.setFont(fontOfSize(10 * unit));
    painter.drawText(start + QPointF(0, -8 * unit), kilometres(km));
}

}  // namespace

MapGeometry::MapGeometry(const MapRequest& request)
    : projection_(request.home),
      centre_(request.size / 2.0, request.size * DISK_CENTRE_Y),
      radius_(request.size * DISK_RADIUS),
      rangeKm_(request.rangeKm ? std::min(*request.rangeKm, projection_.rimKm()) : projection_.rimKm()),
      scale_(radius_ / rangeKm_) {}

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
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(QRectF(0, 0, request.size, request.size), Qt::white);

    QPainterPath disk;
    disk.addEllipse(geometry.centre(), geometry.radius(), geometry.radius());
    painter.fillPath(disk, OCEAN);
    painter.save();
    painter.setClipPath(disk);
    paintLand(painter, geometry, projector);
    if (request.greyline) {
        paintGreyline(painter, geometry, projector, *request.greyline);
    }
    if (request.grid) {
        paintGrid(painter, geometry, projector);
    }
    paintRangeRings(painter, geometry);
    // The paths stop at the rim themselves, and rasterize faster without the disk's clip.
    painter.setClipping(false);
    paintTargets(painter, geometry, request);
    painter.setClipping(true);
    const double unit = geometry.radius() / 400;
    painter.setPen(QPen(DIAL_BLUE, 1.5 * unit));
    painter.setBrush(Qt::white);
    painter.drawEllipse(geometry.centre(), 3.5 * unit, 3.5 * unit);
    painter.restore();
    if (request.greyline) {
        paintSubsolarPoint(painter, geometry, *request.greyline);
    }
    paintTargetMarks(painter, geometry, request);
    paintCompassRing(painter, geometry);
    paintTitleAndScale(painter, geometry, request);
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

std::optional<MapFormat> formatOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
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

std::optional<QString> writeBeamMap(const QString& path, const MapRequest& request) {
    const auto format = formatOf(path);
    if (!format) {
        return QStringLiteral("the file's extension says no format: .png, .svg or .pdf");
    }
    // Written beside the file and renamed over it once complete: never a half-written map.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    switch (*format) {
        case MapFormat::Png: {
            if (!renderBeamMap(request).save(&file, "PNG")) {
                file.cancelWriting();
                return file.error() != QFileDevice::NoError ? file.errorString()
                                                            : QStringLiteral("PNG encoding failed");
            }
            break;
        }
        case MapFormat::Svg: {
            QSvgGenerator svg;
            svg.setOutputDevice(&file);
            svg.setSize(QSize(request.size, request.size));
            svg.setViewBox(QRect(0, 0, request.size, request.size));
            svg.setTitle(QStringLiteral("Beam map from %1").arg(request.homeLocator));
            QPainter painter(&svg);
            paintBeamMap(painter, request);
            painter.end();
            break;
        }
        case MapFormat::Pdf: {
            QPdfWriter pdf(&file);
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
    if (!file.commit()) {
        return file.errorString();
    }
    return std::nullopt;
}

}  // namespace velmoro::map
