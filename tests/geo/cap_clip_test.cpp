// Cutting great-circle edges at a circle 10 degrees round 0 N 0 E, as a map of that range does.
// Where an edge crosses the circle is worked by hand: along the equator and along the meridian
// the crossings lie 10 degrees out.
#include "geo/cap_clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace velmoro {
namespace {

constexpr double DEGREE = std::numbers::pi / 180;
const SphericalCap CAP(unitVector({0, 0}), 10 * DEGREE);

struct Expected {
    GridPosition to;  ///< where the piece ends
    bool inside;
};

struct CutCase {
    const char* name;
    GridPosition from;
    GridPosition to;
    std::vector<Expected> pieces;
};

void PrintTo(const CutCase& c, std::ostream* out) {
    *out << c.name;
}

class CapCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(CapCut, CutsWhereTheEdgeCrossesTheCircle) {
    const UnitVector a = unitVector(GetParam().from);
    const UnitVector b = unitVector(GetParam().to);
    CapPiece pieces[3];
    const int count = CAP.cut(a, CAP.chordFromCentre(a), b, CAP.chordFromCentre(b), pieces);
    ASSERT_EQ(count, static_cast<int>(GetParam().pieces.size()));
    UnitVector from = a;
    for (int i = 0; i < count; ++i) {
        const UnitVector to = unitVector(GetParam().pieces[i].to);
        EXPECT_NEAR(length(pieces[i].from - from), 0, 1e-12) << i;
        EXPECT_NEAR(length(pieces[i].to - to), 0, 1e-12) << i;
        EXPECT_EQ(pieces[i].inside, GetParam().pieces[i].inside) << i;
        from = to;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Edges, CapCut,
    ::testing::Values(
        CutCase{"Within", {1, 1}, {2, 2}, {{{2, 2}, true}}},
        CutCase{"FarBeyond", {50, 50}, {51, 51}, {{{51, 51}, false}}},
        CutCase{"OutAlongTheEquator", {0, 5}, {0, 15}, {{{0, 10}, true}, {{0, 15}, false}}},
        CutCase{"InAlongTheEquator", {0, -15}, {0, 5}, {{{0, -10}, false}, {{0, 5}, true}}},
        CutCase{"AcrossAlongTheMeridian",
                {-20, 0},
                {20, 0},
                {{{-10, 0}, false}, {{10, 0}, true}, {{20, 0}, false}}},
        // The great circle through both ends bulges towards the pole, to 12.04 degrees at 0 E
        // (tan 12 / cos 5): it passes the circle by without touching it.
        CutCase{"PastTheCircle", {12, -5}, {12, 5}, {{{12, 5}, false}}},
        CutCase{"APoint", {3, 3}, {3, 3}, {{{3, 3}, true}}}),
    [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

// An edge that dips into the circle is cut at two points 10 degrees from its centre.
TEST(CapCut, ACrossingOffTheCentreLiesOnTheCircle) {
    const UnitVector a = unitVector({5, -20});
    const UnitVector b = unitVector({5, 20});
    CapPiece pieces[3];
    ASSERT_EQ(CAP.cut(a, CAP.chordFromCentre(a), b, CAP.chordFromCentre(b), pieces), 3);
    EXPECT_FALSE(pieces[0].inside);
    EXPECT_TRUE(pieces[1].inside);
    EXPECT_FALSE(pieces[2].inside);
    for (const UnitVector& crossing : {pieces[0].to, pieces[1].to}) {
        EXPECT_NEAR(std::acos(crossing.x), 10 * DEGREE, 1e-12);  // from 0 N 0 E: x is the cosine
    }
}

// Seen from above 0 N 0 E with north up, from east to north is a quarter turn anticlockwise, and
// a ring east, north, west and south of it winds once round it.
TEST(CapTurn, AnticlockwiseIsPositiveAndARingWindsOnce) {
    const GridPosition east{0, 5};
    const GridPosition north{5, 0};
    EXPECT_NEAR(CAP.turnRoundCentre(unitVector(east), unitVector(north)), std::numbers::pi / 2,
                1e-15);
    const std::vector<GridPosition> ring{east, north, {0, -5}, {-5, 0}, east};
    double turn = 0;
    for (std::size_t i = 1; i < ring.size(); ++i) {
        turn += CAP.turnRoundCentre(unitVector(ring[i - 1]), unitVector(ring[i]));
    }
    EXPECT_NEAR(turn, 2 * std::numbers::pi, 1e-12);
    const std::vector<GridPosition> aside{{20, 20}, {25, 20}, {25, 25}, {20, 25}, {20, 20}};
    turn = 0;
    for (std::size_t i = 1; i < aside.size(); ++i) {
        turn += CAP.turnRoundCentre(unitVector(aside[i - 1]), unitVector(aside[i]));
    }
    EXPECT_NEAR(turn, 0, 1e-12);
}

struct BoundsCase {
    const char* name;
    GeoBounds bounds;
    bool line;  ///< whether a line within them may reach the circle
    bool ring;  ///< whether a ring within them may reach it or wind round the antipode
};

void PrintTo(const BoundsCase& c, std::ostream* out) {
    *out << c.name;
}

class CapReach : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(CapReach, PassesOverOnlyWhatLiesFarFromTheCircle) {
    EXPECT_EQ(CAP.mayReach(GetParam().bounds, false), GetParam().line);
    EXPECT_EQ(CAP.mayReach(GetParam().bounds, true), GetParam().ring);
}

// A box of 10 by 10 degrees reaches a little over 7 degrees from its middle.
INSTANTIATE_TEST_SUITE_P(
    Bounds, CapReach,
    ::testing::Values(
        BoundsCase{"Overlapping", {-5, 5, 8, 18, 1}, true, true},
        BoundsCase{"TwentyDegreesAway", {20, 30, 20, 30, 1}, false, false},
        // 25 degrees away; an edge 20 degrees long may bulge 10 degrees towards the circle.
        BoundsCase{"ShortEdgesStayAway", {-5, 5, 20, 30, 1}, false, false},
        BoundsCase{"LongEdgesReachFurther", {-5, 5, 20, 30, 20}, true, true},
        BoundsCase{"AroundTheAntipode", {-5, 5, 170, 179, 1}, false, true},
        BoundsCase{"RoundTheNorthPole", {70, 90, -180, 180, 1}, false, false},
        BoundsCase{"AcrossTheEquatorAllRound", {-1, 1, -180, 180, 1}, true, true},
        BoundsCase{"Empty", {5, -5, 0, 1, 1}, false, false}),
    [](const ::testing::TestParamInfo<BoundsCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmoro
