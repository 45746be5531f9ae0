/*
 * Checks the two directions of the Maidenhead grid: gridCentre turns a 4, 6, 8 or 10 character
 * locator into the centre of the cell it names, and locatorAt turns a latitude and longitude into
 * the locator of the cell holding it, at a chosen length. readDecimalDegrees reads decimal text
 * into degrees checked against a limit, and locatorAt also takes those read values, so points on a
 * cell's edge fall north or east exactly. Round trips tie the two directions together, and far-off
 * or non-finite input is checked to give no locator or a clamped one.
 */
#include "geo/grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "test_text.h"
#include "tests/support/case_name.h"

namespace velmoro {
namespace {

using velmoro::test_support::PrintTo;

// The comparison is exact, with no tolerance, so both decodings must do the same arithmetic.
TEST(GridCentre, SixCharactersMatchTheWindowsDecodingExactly) {
    for (const char* locator : {"JN45LL", "AA00AA", "RR99XX", "JO55WW", "FN20XR"}) {
        const GridPosition centre = gridCentre(t(locator));
        const DecodedLocator decoded = decodeLocator(t(locator));
        EXPECT_EQ(centre.latitude, decoded.latitude) << locator;
        EXPECT_EQ(centre.longitude, decoded.longitude) << locator;
    }
}

TEST(GridCentre, FourCharactersGiveTheSquaresCentre) {
    // J is the tenth letter, so the field runs 0 to 20 E and square 4 covers 8 to 10 E, centre 9;
    // N puts the field at 40 N and square 5 at 45 to 46 N, centre 45.5.
    const GridPosition centre = gridCentre(t("JN45"));
    EXPECT_EQ(centre.latitude, 45.5);
    EXPECT_EQ(centre.longitude, 9);
}

TEST(GridCentre, TenCharactersGiveTheSmallestCellsCentre) {
    // JN45LL00 spans 8 + 11/12 to 8 + 11/12 + 1/120 E; its cell AA is the south-west 24th of that.
    const GridPosition southWest = gridCentre(t("JN45LL00AA"));
    // A subsquare is 1/12 degree wide and 1/24 high; a 10-character cell is a 24th of the
    // 8-character cell, 1/2880 by 1/5760 degree, so its centre lies half of that in from the
    // corner.
    EXPECT_NEAR(southWest.longitude, 8 + 11.0 / 12 + 0.5 / 2880, 1e-12);
    EXPECT_NEAR(southWest.latitude, 45 + 11.0 / 24 + 0.5 / 5760, 1e-12);
    // Lower case is read the same as upper case.
    const GridPosition northEast = gridCentre(t("jn45ll00xx"));
    EXPECT_NEAR(northEast.longitude, 8 + 11.0 / 12 + 1.0 / 120 - 0.5 / 2880, 1e-12);
    EXPECT_NEAR(northEast.latitude, 45 + 11.0 / 24 + 1.0 / 240 - 0.5 / 5760, 1e-12);
}

TEST(GridCentre, EightCharactersGiveTheSmallSquaresCentre) {
    // JN45LL spans 8 + 11/12 to 9 E and 45 + 11/24 to 45.5 N; its cell 0,0 is the south-west tenth.
    const GridPosition southWest = gridCentre(t("JN45LL00"));
    // An 8-character cell is a tenth of the subsquare, 1/120 by 1/240 degree, so half a cell is
    // 0.05/12 and 0.05/24.
    EXPECT_NEAR(southWest.longitude, 8 + 11.0 / 12 + 0.05 / 12, 1e-12);
    EXPECT_NEAR(southWest.latitude, 45 + 11.0 / 24 + 0.05 / 24, 1e-12);
    const GridPosition northEast = gridCentre(t("JN45LL99"));
    EXPECT_NEAR(northEast.longitude, 9 - 0.05 / 12, 1e-12);
    EXPECT_NEAR(northEast.latitude, 45.5 - 0.05 / 24, 1e-12);
}

struct PointCase {
    const char* name;
    double latitude;
    double longitude;
    const char* locator;  // eight characters
};

class LocatorAt : public testing::TestWithParam<PointCase> {};

// One eight-character expectation covers all three lengths, since a shorter locator for the same
// point is a prefix of the longer one.
TEST_P(LocatorAt, NamesTheCellThatHoldsThePoint) {
    const auto& param = GetParam();
    const Text eight = t(param.locator);
    EXPECT_EQ(locatorAt(param.latitude, param.longitude, 8), eight);
    EXPECT_EQ(locatorAt(param.latitude, param.longitude, 6), eight.substr(0, 6));
    EXPECT_EQ(locatorAt(param.latitude, param.longitude, 4), eight.substr(0, 4));
}

INSTANTIATE_TEST_SUITE_P(Points, LocatorAt,
                         testing::Values(PointCase{"Rome", 41.9028, 12.4964, "JN61FV96"},
                                         PointCase{"Turin", 45.0703, 7.6869, "JN35UB26"},
                                         PointCase{"NewYork", 40.7128, -74.0060, "FN20XR91"},
                                         PointCase{"SouthWestCorner", -90, -180, "AA00AA00"},
                                         PointCase{"NorthPoleAndAntimeridian", 90, 180, "RR99XX99"},
                                         PointCase{"Origin", 0, 0, "JJ00AA00"},
                                         PointCase{"JustWestAndSouthOfOrigin", -1e-9, -1e-9,
                                                   "II99XX99"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LocatorAt, RoundTripsEveryCentre) {
    for (const char* locator : {"JN45LL", "AA00AA", "RR99XX", "JO65FR", "JN45LL27", "QP48LW90"}) {
        const Text text = t(locator);
        const GridPosition centre = gridCentre(text);
        // The centre of any cell must give back the same locator at the locator's own length; all
        // inputs are upper case, as locatorAt writes.
        EXPECT_EQ(locatorAt(centre.latitude, centre.longitude, text.size()), text) << locator;
    }
}

TEST(LocatorAt, NotFiniteGivesNoLocatorAndFarOffValuesStayOnTheGrid) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(locatorAt(nan, 12, 6), Text());
    EXPECT_EQ(locatorAt(41, -infinity, 6), Text());
    // Huge finite values are clamped: latitude to the northern edge (R, 9, X, 9) and longitude to
    // the western edge (A, 0, A, 0).
    EXPECT_EQ(locatorAt(1e300, -1e300, 8), t("AR09AX09"));
}

struct DecimalCase {
    const char* name;
    const char* latitude;
    const char* longitude;
    const char* locator;  // eight characters
};

class DecimalLocatorAt : public testing::TestWithParam<DecimalCase> {};

// A point on a cell's edge belongs to the cell north or east of it, at every precision, however the
// decimal falls in binary.
TEST_P(DecimalLocatorAt, PutsEdgesInTheCellNorthOrEastExactly) {
    const auto& param = GetParam();
    // std::get throws if the text did not read, so each case's texts must be valid decimals within
    // the limits.
    const auto latitude = std::get<DecimalDegrees>(readDecimalDegrees(param.latitude, 90));
    const auto longitude = std::get<DecimalDegrees>(readDecimalDegrees(param.longitude, 180));
    const Text eight = t(param.locator);
    for (std::size_t length : {4, 6, 8}) {
        EXPECT_EQ(locatorAt(latitude, longitude, length), eight.substr(0, length)) << length;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Points, DecimalLocatorAt,
    testing::Values(DecimalCase{"SouthernEdgeOfAnExtendedSquare", "-65.40", "-66.01", "FC64XO84"},
                    DecimalCase{"WesternEdgeOfAnExtendedSquare", "-65.4", "-66.025", "FC64XO74"},
                    DecimalCase{"SquareEdge", "41.9", "12", "JN61AV06"},
                    DecimalCase{"SubsquareEdges", "45.125", "8.25", "JN45DD00"},
                    DecimalCase{"FieldEdges", "-80", "-160", "BB00AA00"},
                    DecimalCase{"EdgesJustSouthWestOfOrigin", "-0.0125", "-0.025", "II99XX77"},
                    DecimalCase{"Origin", "0", "0", "JJ00AA00"},
                    DecimalCase{"NegativeZeroIsZero", "-0", "-0.000", "JJ00AA00"},
                    DecimalCase{"AHairSouthWestOfOrigin", "-0.0000001", "-0.0000001", "II99XX99"},
                    DecimalCase{"SouthWestCorner", "-90", "-180", "AA00AA00"},
                    DecimalCase{"NorthPoleAndAntimeridian", "90", "+180.0", "RR99XX99"},
                    DecimalCase{"MoreDecimalsThanADoubleHolds", "89.9999999999999999999",
                                "179.99999999999999999999", "RR99XX99"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReadCase {
    const char* name;
    const char* text;
    std::optional<DegreesProblem> problem;
};

class ReadDecimalDegrees : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadDecimalDegrees, TakesPlainDecimalsWithinTheLimit) {
    // Every case is read against a limit of 90, so only the range cases go past it.
    const auto read = readDecimalDegrees(GetParam().text, 90);
    if (GetParam().problem) {
        ASSERT_TRUE(std::holds_alternative<DegreesProblem>(read));
        EXPECT_EQ(std::get<DegreesProblem>(read), *GetParam().problem);
    } else {
        EXPECT_TRUE(std::holds_alternative<DecimalDegrees>(read));
    }
}

// 10 to the 400th overflows a double; it must be reported as out of range, not as a malformed
// number.
const std::string TOO_LARGE_FOR_A_DOUBLE = "1" + std::string(400, '0');

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadDecimalDegrees,
    testing::Values(ReadCase{"Whole", "45", {}}, ReadCase{"Negative", "-45.5", {}},
                    ReadCase{"PlusSign", "+41.9", {}}, ReadCase{"NoWholeDigits", "-.5", {}},
                    ReadCase{"NoDecimals", "7.", {}}, ReadCase{"LeadingZeros", "0090.000", {}},
                    ReadCase{"TwoSigns", "+-5", DegreesProblem::NotADecimalNumber},
                    ReadCase{"NotANumber", "nan", DegreesProblem::NotADecimalNumber},
                    ReadCase{"Infinity", "inf", DegreesProblem::NotADecimalNumber},
                    ReadCase{"Exponent", "1e1", DegreesProblem::NotADecimalNumber},
                    ReadCase{"Empty", "", DegreesProblem::NotADecimalNumber},
                    ReadCase{"PointOnly", "-.", DegreesProblem::NotADecimalNumber},
                    ReadCase{"TwoPoints", "1.2.3", DegreesProblem::NotADecimalNumber},
                    ReadCase{"Blank", " 5", DegreesProblem::NotADecimalNumber},
                    ReadCase{"JustPastTheLimit", "90.0000001", DegreesProblem::OutOfRange},
                    ReadCase{"PastTheLimitSouth", "-91", DegreesProblem::OutOfRange},
                    ReadCase{"TooLargeForADouble", TOO_LARGE_FOR_A_DOUBLE.c_str(),
                             DegreesProblem::OutOfRange}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmoro
