#include "map/beam_map.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <cmath>

#include "core/constants.h"
#include "core/locator.h"
#include "core/path.h"
#include "map/line_projector.h"
#include "tests/support/case_name.h"

namespace velmoro {

void PrintTo(const UtcTime& time, std::ostream* out) {
    *out << time.date.year << '-' << time.date.month << '-' << time.date.day << 'T' << time.hour
         << ':' << time.minute << 'Z';
}

}  // namespace velmoro

namespace velmoro::map {
namespace {

using velmoro::test_support::PrintTo;

MapRequest romeWith(std::vector<MapTarget> targets) {
    MapRequest request;
    request.home = gridCentre(U"JN61FV");
    request.homeLocator = QStringLiteral("JN61FV");
    request.targets = std::move(targets);
    return request;
}

bool isPathRed(QRgb pixel) {
    return qRed(pixel) > 200 && qGreen(pixel) < 90 && qBlue(pixel) < 90;
}

double distanceToSegment(QPointF p, QPointF a, QPointF b) {
    const QPointF ab = b - a;
    const double t =
        std::clamp(QPointF::dotProduct(p - a, ab) / QPointF::dotProduct(ab, ab), 0.0, 1.0);
    const QPointF nearest = a + t * ab;
    return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
}

struct PathCase {
    const char* name;
    const char32_t* locator;
};

class TargetPath : public ::testing::TestWithParam<PathCase> {};

// The red path lies on the bearing and reaches the distance the window's arithmetic gives, to
// within the window's rounding to whole degrees and kilometres and its slightly smaller sphere.
TEST_P(TargetPath, RunsAlongTheBearingOutToTheDistance) {
    const GridPosition target = gridCentre(GetParam().locator);
    const MapRequest request = romeWith({{target, QString()}});
    const QImage image = renderBeamMap(request);
    const MapGeometry geometry(request);

    const DecodedLocator from = decodeLocator(std::u32string_view(U"JN61FV"));
    const DecodedLocator to = decodeLocator(std::u32string_view(GetParam().locator).substr(0, 6));
    const PathResult path = computePath(from.latitude, from.longitude, to.latitude, to.longitude);
    const double reach = path.distanceKm * geometry.scale();
    const double angle = path.azimuthDeg * RADIANS_PER_DEGREE;
    const QPointF end = geometry.centre() + QPointF(std::sin(angle), -std::cos(angle)) * reach;
    const double slack = 1.5 + reach * (0.5 * RADIANS_PER_DEGREE) + 0.004 * reach;

    int red = 0;
    double farthest = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!isPathRed(image.pixel(x, y))) {
                continue;
            }
            const QPointF at(x + 0.5, y + 0.5);
            ++red;
            EXPECT_LT(distanceToSegment(at, geometry.centre(), end), slack) << x << ", " << y;
            farthest = std::max(farthest, std::hypot(at.x() - geometry.centre().x(),
                                                     at.y() - geometry.centre().y()));
        }
    }
    EXPECT_GT(red, reach / 2);
    EXPECT_NEAR(farthest, reach, slack + 2);
}

INSTANTIATE_TEST_SUITE_P(Targets, TargetPath,
                         ::testing::Values(PathCase{"London", U"IO91WM"},
                                           PathCase{"NewYork", U"FN20XR"},
                                           PathCase{"Tokyo", U"PM95TQ"},
                                           PathCase{"Sydney", U"QF56OD"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BeamMap, LandIsLandAndTheOceanIsNot) {
    const MapRequest request = romeWith({});
    const QImage image = renderBeamMap(request);
    const MapGeometry geometry(request);
    const auto colourAt = [&](GridPosition position) {
        const QPointF at = geometry.toPicture(position);
        return QColor(image.pixel(static_cast<int>(at.x()), static_cast<int>(at.y())));
    };
    for (const GridPosition inland :
         {GridPosition{27, 17}, GridPosition{60, 90}, GridPosition{-25, 134},
          GridPosition{-10, -55}, GridPosition{45, -100}}) {
        EXPECT_EQ(colourAt(inland), LAND_COLOUR) << inland.latitude << ", " << inland.longitude;
    }
    for (const GridPosition sea : {GridPosition{-30, -15}, GridPosition{0, -140},
                                   GridPosition{-20, 75}, GridPosition{35, 18}}) {
        EXPECT_EQ(colourAt(sea), OCEAN_COLOUR) << sea.latitude << ", " << sea.longitude;
    }
}

// Land that holds the antipode lies outside its outline on the map: a station in the South
// Pacific has Africa's and Europe's antipodes in the ocean and land around its rim.
TEST(BeamMap, LandAroundTheAntipodeFillsOutToTheRim) {
    MapRequest request = romeWith({});
    request.home = {-41.9, -167.5};  // Rome's antipode
    const QImage image = renderBeamMap(request);
    const MapGeometry geometry(request);
    const auto colourAt = [&](GridPosition position) {
        return QColor(image.pixel(geometry.toPicture(position).toPoint()));
    };
    EXPECT_EQ(colourAt({55.7, 37.6}), LAND_COLOUR);      // Moscow, in the land around the rim
    EXPECT_EQ(colourAt({50.0, 90.0}), LAND_COLOUR);      // Mongolia
    EXPECT_EQ(colourAt({35.0, 18.0}), OCEAN_COLOUR);     // the Ionian Sea, near the rim
    EXPECT_EQ(colourAt({-35.0, -150.0}), OCEAN_COLOUR);  // the Pacific, near the centre
}

struct Probe {
    const char* place;
    double eastKm;  ///< where `proj +proj=aeqd +R=6371008.8` puts it, seen from the home
    double northKm;
    bool land;
};

struct HomeCase {
    const char* name;
    GridPosition home;
    double rangeKm;  ///< 0: the whole world
    std::vector<Probe> probes;
};

class EveryHome : public ::testing::TestWithParam<HomeCase> {};

// Land is land and the sea is sea seen from near and at the poles and on the date line, over the
// whole world and on regional maps: a ring around the antipode (Antarctica seen from the Arctic,
// Africa seen from Fiji) fills out to the rim, and a map wholly inside a continent or an ocean
// is wholly land or sea. Each probe lies at least four pixels from the coast and off the range
// rings.
TEST_P(EveryHome, DrawsLandAndSeaWhereTheyAre) {
    const HomeCase& home = GetParam();
    MapRequest request = romeWith({});
    request.home = home.home;
    if (home.rangeKm > 0) {
        request.rangeKm = home.rangeKm;
    }
    const QImage image = renderBeamMap(request);
    const MapGeometry geometry(request);
    for (const Probe& probe : home.probes) {
        const QPointF at =
            geometry.centre() + QPointF(probe.eastKm, -probe.northKm) * geometry.scale();
        const QColor colour(image.pixel(static_cast<int>(at.x()), static_cast<int>(at.y())));
        EXPECT_EQ(colour, probe.land ? LAND_COLOUR : OCEAN_COLOUR)
            << probe.place << " at " << at.x() << ", " << at.y();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Homes, EveryHome,
    ::testing::Values(HomeCase{"North85World",
                               {85.0208333, 22.0416667},  // KR15AA
                               0,
                               {{"Moscow", 1006.8, -3119.6, true},
                                {"central Australia", 12224.6, 4376.7, true},
                                {"Antarctica, 80 S 30 E", 1710.8, -18273.2, true},
                                {"Antarctica, 78 S 110 W", -17912.1, 6242.3, true},
                                {"the Pacific, 0 N 140 W", -3259.1, 10017.4, false},
                                {"the South Atlantic", -7484.7, -10502.7, false},
                                {"the Southern Ocean, 62 S 100 W", -15758.7, 6791.2, false},
                                {"the Arctic Ocean, 86 N 150 E", 351.6, 826.7, false}}},
                      HomeCase{"North85Range3000",
                               {85.0208333, 22.0416667},
                               3000,
                               {{"Greenland", -981.1, 28.0, true},
                                {"the Arctic Ocean, 88 N 100 E", 217.7, 507.0, false},
                                {"the Barents Sea", 545.0, -1140.1, false}}},
                      HomeCase{"North89_99World",
                               {89.99, 0},
                               0,
                               {{"Antarctica, 80 S 30 E", 9443.0, -16374.5, true},
                                {"Antarctica, 78 S 110 W", -17559.5, 6375.8, true},
                                {"the Amazon", -9107.9, -6377.8, true},
                                {"the Pacific, 5 N 130 W", -7240.8, 6075.9, false},
                                {"the Southern Ocean, 62 S 100 W", -16646.0, 2929.6, false},
                                {"the Arctic Ocean, 86 N 150 E", 222.4, 386.3, false}}},
                      HomeCase{"NorthPoleWorld",
                               {90, 0},
                               0,
                               {{"Antarctica, 80 S 30 E", 9451.6, -16370.6, true},
                                {"the Sahara", 2048.1, -6699.2, true},
                                {"the Indian Ocean", 11814.7, -3165.7, false},
                                {"the Southern Ocean, 62 S 100 W", -16644.9, 2934.9, false}}},
                      HomeCase{"NorthPoleRange3000",
                               {90, 0},
                               3000,
                               {{"Greenland", -1072.1, -1277.7, true},
                                {"the Arctic Ocean, 86 N 100 E", 438.0, 77.2, false}}},
                      HomeCase{"NorthPoleRange300",
                               {90, 0},
                               300,
                               {{"the Arctic Ocean, 88 N 0 E", 0.0, -222.4, false},
                                {"the Arctic Ocean, 87.5 N 120 E", 240.7, 139.0, false}}},
                      HomeCase{"South89_99World",
                               {-89.99, 0},
                               0,
                               {{"Antarctica, 80 S 30 E", 556.0, 961.9, true},
                                {"Siberia", 16974.7, -2986.6, true},
                                {"northern Canada", -15675.4, -5700.3, true},
                                {"the Pacific, 5 N 130 W", -8092.8, -6790.5, false},
                                {"the Arctic Ocean, 86 N 150 E", 9806.8, -16937.0, false}}},
                      HomeCase{"South89_99Range3000",
                               {-89.99, 0},
                               3000,
                               {{"the polar plateau, 80 S 90 E", 1112.0, -1.1, true},
                                {"the Ross Sea", -145.4, -1662.7, false},
                                {"the Weddell Sea", -1572.4, 1872.9, false}}},
                      HomeCase{"South89_99Range1500",
                               {-89.99, 0},
                               1500,
                               {{"the polar plateau, 85 S 60 E", 481.5, 276.9, true},
                                {"the Ross Ice Shelf, afloat", 40.7, -1167.9, false}}},
                      HomeCase{"South89_99Range300",
                               {-89.99, 0},
                               300,
                               {{"the polar plateau, 87.5 S 60 E", 240.7, 137.9, true},
                                {"the polar plateau, 88 S 150 W", -111.2, -193.7, true}}},
                      HomeCase{"DateLineWorld",
                               {-17, 180},
                               0,
                               {{"central Australia", -4580.7, -1546.3, true},
                                {"the Sahara, near the antipode", -14628.5, 10390.3, true},
                                {"the Pacific, 10 N 150 W", 3408.8, 2875.8, false},
                                {"the Atlantic, near the antipode", 13995.4, 7144.9, false}}},
                      HomeCase{
                          "DateLineRange1200",
                          {-17, 180},
                          1200,
                          {{"Viti Levu", -211.7, -90.1, true},
                           {"Savai'i, across the date line", 816.3, 363.3, true},
                           {"the Coral Sea side, 22 S 176 E", -412.9, -560.6, false},
                           {"the sea across the date line, 14 S 178 W", 215.9, 332.5, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct EdgeCase {
    const char* name;
    GridPosition from;
    GridPosition to;
    bool crossesTheMap;
};

class EdgeAcrossTheRim : public ::testing::TestWithParam<EdgeCase> {};

// On a 100 km map at 0 N 0 E, an edge of the equator whose ends both lie far beyond the rim
// still crosses the map, straight through the centre from rim to rim; an edge as long that
// passes 1100 km away leaves nothing.
TEST_P(EdgeAcrossTheRim, IsDrawnWhereItCrossesTheMap) {
    MapRequest request = romeWith({});
    request.home = {0, 0};
    request.rangeKm = 100;
    const MapGeometry geometry(request);
    const LineProjector projector(geometry);
    QPainterPath path;
    projector.project({GetParam().from, GetParam().to}, path, false);
    if (!GetParam().crossesTheMap) {
        EXPECT_TRUE(path.isEmpty());
        return;
    }
    const QRectF extent = path.boundingRect();
    EXPECT_LT(extent.left(), geometry.centre().x() - geometry.radius());
    EXPECT_GT(extent.right(), geometry.centre().x() + geometry.radius());
    EXPECT_NEAR(extent.top(), geometry.centre().y(), 0.01);
    EXPECT_NEAR(extent.bottom(), geometry.centre().y(), 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, EdgeAcrossTheRim,
    ::testing::Values(EdgeCase{"EquatorThroughTheCentre", {0, -5}, {0, 5}, true},
                      EdgeCase{"EquatorThroughTheCentreBackwards", {0, 5}, {0, -5}, true},
                      EdgeCase{"ParallelFarNorth", {10, -5}, {10, 5}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The line projector follows great circles as vectors and the geometry projects positions by
// latitude and longitude: both are the one projection, so every point of a line falls where the
// geometry puts it, out to the far side of the world.
TEST(LineProjector, PutsEveryPointWhereTheMapGeometryDoes) {
    const MapRequest request = romeWith({});
    const MapGeometry geometry(request);
    const LineProjector projector(geometry);
    GeoLine line;
    for (int i = 0; i <= 12; ++i) {
        line.push_back({50.0 - 8 * i, 12.0 + 12 * i});  // from Germany to south of Australia
    }
    QPainterPath path;
    projector.project(line, path, false);
    for (const GridPosition& point : line) {
        const QPointF expected = geometry.toPicture(point);
        double nearest = INFINITY;
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPointF at = path.elementAt(i);
            nearest = std::min(nearest, std::hypot(at.x() - expected.x(), at.y() - expected.y()));
        }
        EXPECT_LT(nearest, 1e-6) << point.latitude << ", " << point.longitude;
    }
}

// At 200 % the picture has twice the pixels each way and the path stays as narrow in logical
// pixels: drawn anew, not scaled up.
TEST(BeamMap, TwiceTheDevicePixelsIsAsSharp) {
    const MapRequest request = romeWith({{gridCentre(U"PM95TQ"), QStringLiteral("Tokyo")}});
    const QImage single = renderBeamMap(request, 1);
    const QImage twice = renderBeamMap(request, 2);
    ASSERT_EQ(twice.width(), 2 * single.width());
    const MapGeometry geometry(request);
    const QPointF end = geometry.toPicture(request.targets.front().position);
    int redSingle = 0;
    int redTwice = 0;
    for (int y = 0; y < twice.height(); ++y) {
        for (int x = 0; x < twice.width(); ++x) {
            if (isPathRed(twice.pixel(x, y))) {
                ++redTwice;
                const QPointF logical((x + 0.5) / 2, (y + 0.5) / 2);
                EXPECT_LT(distanceToSegment(logical, geometry.centre(), end), 1.2);
            }
            if (x < single.width() && y < single.height() && isPathRed(single.pixel(x, y))) {
                ++redSingle;
            }
        }
    }
    // Twice as long and twice as wide in device pixels: about four times the red pixels.
    EXPECT_GT(redTwice, 3 * redSingle);
    EXPECT_LT(redTwice, 5 * redSingle);
}

class Greyline : public ::testing::TestWithParam<UtcTime> {};

// Where the sun stands overhead is day, its antipode night, and the terminator runs where the
// sun's centre is 0.833 degrees below the horizon.
TEST_P(Greyline, ShadesTheNightSideAndDrawsTheTerminator) {
    MapRequest request = romeWith({});
    const QImage day = renderBeamMap(request);
    request.greyline = GetParam();
    const QImage shaded = renderBeamMap(request);
    const MapGeometry geometry(request);
    const double moment = julianDay(GetParam());
    const GridPosition sun = subsolarPoint(moment);
    const GridPosition night{-sun.latitude,
                             sun.longitude > 0 ? sun.longitude - 180 : sun.longitude + 180};

    // Beside the sun's mark, and at the antipode, unless they lie past the rim's last pixels.
    const QPoint nearSun = geometry.toPicture(destination(sun, 8, 0)).toPoint();
    EXPECT_EQ(shaded.pixel(nearSun), day.pixel(nearSun));
    const QPoint midnight = geometry.toPicture(night).toPoint();
    EXPECT_LT(qGray(shaded.pixel(midnight)), qGray(day.pixel(midnight)) - 20);

    const auto isTerminator = [](QRgb pixel) {
        return qRed(pixel) > 200 && qGreen(pixel) > 80 && qGreen(pixel) < 180 && qBlue(pixel) < 90;
    };
    for (int bearing = 0; bearing < 360; bearing += 45) {
        const GridPosition onTerminator = destination(night, 90 + SUNRISE_ALTITUDE_DEG, bearing);
        const QPointF at = geometry.toPicture(onTerminator);
        if (std::hypot(at.x() - geometry.centre().x(), at.y() - geometry.centre().y()) >
            geometry.radius() - 3) {
            continue;  // squeezed against the rim
        }
        bool found = false;
        for (int dy = -1; dy <= 1 && !found; ++dy) {
            for (int dx = -1; dx <= 1 && !found; ++dx) {
                found = isTerminator(
                    shaded.pixel(static_cast<int>(at.x()) + dx, static_cast<int>(at.y()) + dy));
            }
        }
        EXPECT_TRUE(found) << "bearing " << bearing;
    }
}

INSTANTIATE_TEST_SUITE_P(Moments, Greyline,
                         ::testing::Values(UtcTime{{2026, 12, 21}, 16, 0},
                                           UtcTime{{2026, 6, 21}, 4, 30},
                                           UtcTime{{2026, 3, 20}, 12, 0}));

TEST(BeamMap, EncodesEachFormatByItsExtension) {
    MapRequest request = romeWith({});
    request.size = 200;
    const struct {
        const char* path;
        MapFormat format;
        const char* signature;
    } cases[] = {{"map.png", MapFormat::Png, "\x89PNG"},
                 {"Map.SVG", MapFormat::Svg, "<?xml"},
                 {"./dir.png/map.pdf", MapFormat::Pdf, "%PDF"}};
    for (const auto& each : cases) {
        ASSERT_EQ(formatOf(each.path), each.format) << each.path;
        const auto bytes = encodeBeamMap(request, each.format);
        ASSERT_TRUE(bytes.has_value()) << each.path;
        EXPECT_TRUE(bytes->startsWith(each.signature)) << each.path;
    }
    for (const char* path : {"map.gif", "map", "map.png/x", ".png/map"}) {
        EXPECT_FALSE(formatOf(path).has_value()) << path;
    }
}

struct UnitCase {
    const char* name;
    DistanceUnit unit;
    double rangeKm;                   // 500 of the unit
    std::vector<double> ringRadiiPx;  // 100, 200, 300 and 400 of the unit out of 500 on 410 px
    double notARingPx;     // where the kilometre map of the same range has its first ring
    double scaleBarPx;     // 100 of the unit
    const char* texts[3];  // a ring, the title's range and the scale bar, as the SVG has them
};

class MapUnits : public ::testing::TestWithParam<UnitCase> {};

// A map in the South Pacific (no land within 500 nautical miles), so every pixel off the rings is
// ocean. The disk's radius is 0.41 of 1000 pixels; the rings fall at round distances of the
// map's unit, and so does the scale bar, a fifth of the range rounded down to 1, 2 or 5 times a
// power of ten.
TEST_P(MapUnits, RingsAndScaleFallAtRoundDistancesOfTheUnit) {
    const UnitCase& param = GetParam();
    MapRequest request;
    request.home = gridCentre(U"CF00");
    request.homeLocator = QStringLiteral("CF00");
    request.rangeKm = param.rangeKm;
    request.unit = param.unit;
    const QImage image = renderBeamMap(request);
    const MapGeometry geometry(request);
    const auto offOceanShare = [&](double radius) {
        int off = 0;
        int samples = 0;
        for (double degrees = 100; degrees < 260; degrees += 0.25, ++samples) {
            const double angle = degrees * RADIANS_PER_DEGREE;
            const QPointF at =
                geometry.centre() + radius * QPointF(std::sin(angle), -std::cos(angle));
            const QColor pixel(image.pixel(static_cast<int>(std::floor(at.x())),
                                           static_cast<int>(std::floor(at.y()))));
            off += pixel != OCEAN_COLOUR ? 1 : 0;
        }
        return static_cast<double>(off) / samples;
    };
    for (const double radius : param.ringRadiiPx) {
        // A dashed ring: about half of its circumference is drawn.
        EXPECT_GT(std::max({offOceanShare(radius - 0.5), offOceanShare(radius),
                            offOceanShare(radius + 0.5)}),
                  0.25)
            << "ring at " << radius << " px";
    }
    EXPECT_EQ(offOceanShare(param.notARingPx), 0) << "no ring at " << param.notARingPx << " px";

    // The scale bar runs from 14 units in along the bottom, a unit being a 400th of the radius.
    const double unit = geometry.radius() / 400;
    const int barY = static_cast<int>(std::lround(1000 - 18 * unit));
    const auto inkAt = [&](double x) {
        for (int y = barY - 1; y <= barY + 1; ++y) {
            if (QColor(image.pixel(static_cast<int>(x), y)).lightness() < 128) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(inkAt(14 * unit + param.scaleBarPx - 3)) << "bar shorter than " << param.scaleBarPx;
    EXPECT_FALSE(inkAt(14 * unit + param.scaleBarPx + 4)) << "bar longer than " << param.scaleBarPx;

    const auto svg = encodeBeamMap(request, MapFormat::Svg);
    ASSERT_TRUE(svg.has_value());
    for (const char* text : param.texts) {
        EXPECT_TRUE(svg->contains(text)) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Units, MapUnits,
    // 500 mi = 804.672 km: the kilometre map of that range has rings every 200 km, the first at
    // 200 / 804.672 * 410 = 101.9 px; 500 nmi = 926 km: every 200 km, at 88.6 px.
    ::testing::Values(UnitCase{"StatuteMiles",
                               DistanceUnit::StatuteMile,
                               804.672,
                               {82, 164, 246, 328},
                               101.9,
                               82,
                               {">100 mi<", "out to 500 mi<", ">200 mi<"}},
                      UnitCase{"NauticalMiles",
                               DistanceUnit::NauticalMile,
                               926,
                               {82, 164, 246, 328},
                               88.6,
                               82,
                               {">100 nmi<", "out to 500 nmi<", ">300 nmi<"}},
                      // 500 km: rings every 100 km, the scale bar 100 km.
                      UnitCase{"Kilometres",
                               DistanceUnit::Kilometre,
                               500,
                               {82, 164, 246, 328},
                               123,
                               82,
                               {">100 km<", "out to 500 km<", ">400 km<"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmoro::map

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
