#include "map/beam_map.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <cmath>

#include "core/locator.h"
#include "core/path.h"

namespace velmoro::map {
namespace {

constexpr double RADIANS_PER_DEGREE = 3.14159265358979323846 / 180;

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
    const double t = std::clamp(QPointF::dotProduct(p - a, ab) / QPointF::dotProduct(ab, ab), 0.0, 1.0);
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
    for (const GridPosition inland : {GridPosition{27, 17}, GridPosition{60, 90},
                                      GridPosition{-25, 134}, GridPosition{-10, -55},
                                      GridPosition{45, -100}}) {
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
    EXPECT_EQ(colourAt({55.7, 37.6}), LAND_COLOUR);     // Moscow, in the land around the rim
    EXPECT_EQ(colourAt({50.0, 90.0}), LAND_COLOUR);     // Mongolia
    EXPECT_EQ(colourAt({35.0, 18.0}), OCEAN_COLOUR);    // the Ionian Sea, near the rim
    EXPECT_EQ(colourAt({-35.0, -150.0}), OCEAN_COLOUR);  // the Pacific, near the centre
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
    const GridPosition night{-sun.latitude, sun.longitude > 0 ? sun.longitude - 180 : sun.longitude + 180};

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
                found = isTerminator(shaded.pixel(static_cast<int>(at.x()) + dx,
                                                  static_cast<int>(at.y()) + dy));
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

}  // namespace
}  // namespace velmoro::map

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
