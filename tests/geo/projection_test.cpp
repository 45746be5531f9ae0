#include "geo/projection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace velmoro {

// A point prints as its latitude and longitude.
void PrintTo(const GridPosition& point, std::ostream* out) {
    *out << point.latitude << ' ' << point.longitude;
}

namespace {

// Points all over the globe, near the antipodes of both centres too (JN61FV's is about 41.9 S,
// 167.5 W; 33.9 S 151.2 E's about 33.9 N 28.8 W).
const std::vector<GridPosition> POINTS = {
    {41.896, 12.458}, {51.5, -0.12}, {40.71, -74.0},  {35.68, 139.69},   {-33.87, 151.21},
    {-22.9, -43.2},   {-33.9, 18.4}, {64.1, -21.9},   {89.9, 0},         {-89.9, 45},
    {0, 0},           {0, 180},      {-41.0, -167.0}, {-41.896, -167.0}, {-42.5, -168.0},
    {33.0, -28.0},    {34.5, -29.5}, {-10, 100},      {70, -150},        {-60, -60}};

bool projInstalled() {
    return std::system("command -v proj >/dev/null 2>&1") == 0;
}

/// PROJ's azimuthal equidistant on a sphere of the same radius, km east and north; nothing for a
/// point PROJ declines (the exact antipode).
std::vector<std::optional<PlanePoint>> projWith(GridPosition centre) {
    std::ostringstream command;
    command.precision(17);
    command << "printf '";
    for (const GridPosition& point : POINTS) {
        command << point.longitude << ' ' << point.latitude << "\\n";
    }
    command << "' | proj +proj=aeqd +lat_0=" << centre.latitude << " +lon_0=" << centre.longitude
            << " +R=" << MEAN_EARTH_RADIUS_KM * 1000 << " -f %.6f 2>/dev/null";
    std::vector<std::optional<PlanePoint>> projected;
    std::FILE* pipe = popen(command.str().c_str(), "r");
    char line[256];
    while (pipe && std::fgets(line, sizeof line, pipe)) {
        double x = 0;
        double y = 0;
        if (std::sscanf(line, "%lf %lf", &x, &y) == 2) {
            projected.push_back(PlanePoint{x / 1000, y / 1000});
        } else {
            projected.push_back(std::nullopt);
        }
    }
    if (pipe) {
        pclose(pipe);
    }
    return projected;
}

class AgainstProj : public ::testing::TestWithParam<GridPosition> {};

// Within half a pixel of a 1000-pixel map whose disk reaches the antipode, and far closer.
TEST_P(AgainstProj, ProjectsAsProjDoes) {
    if (!projInstalled()) {
        GTEST_SKIP() << "proj (Debian's proj-bin) is not installed";
    }
    const GridPosition centre = GetParam();
    const auto proj = projWith(centre);
    ASSERT_EQ(proj.size(), POINTS.size());
    const AzimuthalEquidistant projection(centre);
    const double halfPixelKm = 0.5 * projection.rimKm() / 410;
    for (std::size_t i = 0; i < POINTS.size(); ++i) {
        if (!proj[i]) {
            continue;
        }
        const PlanePoint ours = projection.forward(POINTS[i]);
        const double off = std::hypot(ours.x - proj[i]->x, ours.y - proj[i]->y);
        EXPECT_LT(off, halfPixelKm) << POINTS[i].latitude << ", " << POINTS[i].longitude;
        EXPECT_LT(off, 0.001) << POINTS[i].latitude << ", " << POINTS[i].longitude;
    }
}

// The map follows its lines as vectors of the unit sphere and projects them by the vector form;
// it must put every point where PROJ does, as the form from latitude and longitude does.
TEST_P(AgainstProj, VectorFormProjectsAsProjDoesAndAsThePositionForm) {
    if (!projInstalled()) {
        GTEST_SKIP() << "proj (Debian's proj-bin) is not installed";
    }
    const GridPosition centre = GetParam();
    const auto proj = projWith(centre);
    ASSERT_EQ(proj.size(), POINTS.size());
    const AzimuthalEquidistant projection(centre);
    for (std::size_t i = 0; i < POINTS.size(); ++i) {
        const PlanePoint ours = projection.forward(unitVector(POINTS[i]));
        const PlanePoint fromPosition = projection.forward(POINTS[i]);
        EXPECT_LT(std::hypot(ours.x - fromPosition.x, ours.y - fromPosition.y), 1e-6)
            << POINTS[i].latitude << ", " << POINTS[i].longitude;
        if (proj[i]) {
            EXPECT_LT(std::hypot(ours.x - proj[i]->x, ours.y - proj[i]->y), 0.001)
                << POINTS[i].latitude << ", " << POINTS[i].longitude;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Centres, AgainstProj,
                         ::testing::Values(GridPosition{41.895833333333336, 12.458333333333334},
                                           GridPosition{-33.8688, 151.2093}, GridPosition{0, 0},
                                           GridPosition{89.5, -100}));

TEST(AzimuthalEquidistant, InverseUndoesForward) {
    const AzimuthalEquidistant projection({41.9, 12.5});
    for (const GridPosition& point : POINTS) {
        if (std::fabs(point.latitude) > 89 || projection.distanceKm(point) > 19000) {
            continue;  // at the poles longitude is free, at the antipode every bearing meets
        }
        const GridPosition back = projection.inverse(projection.forward(point));
        EXPECT_NEAR(back.latitude, point.latitude, 1e-9);
        EXPECT_NEAR(std::remainder(back.longitude - point.longitude, 360.0), 0, 1e-9);
    }
}

TEST(AzimuthalEquidistant, LengthIsDistanceAndDirectionIsBearing) {
    const AzimuthalEquidistant projection({41.9, 12.5});
    const GridPosition dueNorth{51.9, 12.5};
    EXPECT_NEAR(projection.distanceKm(dueNorth), MEAN_EARTH_RADIUS_KM * 10 * M_PI / 180, 1e-9);
    EXPECT_NEAR(projection.bearingDeg(dueNorth), 0, 1e-9);
    const PlanePoint north = projection.forward(dueNorth);
    EXPECT_NEAR(north.x, 0, 1e-9);
    EXPECT_NEAR(projection.bearingDeg({41.9, 12.0}), 270, 0.2);
}

}  // namespace
}  // namespace velmoro
