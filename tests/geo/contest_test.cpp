#include "geo/contest.h"

#include <gtest/gtest.h>

#include <limits>

#include "test_text.h"
#include "tests/support/case_name.h"

namespace velmoro {
namespace {

using velmoro::test_support::PrintTo;

struct ScoreCase {
    const char* name;
    const char* from;
    const char* to;
    long hundredthsKm;
    long points;
};

class ContestScoreOf : public testing::TestWithParam<ScoreCase> {};

TEST_P(ContestScoreOf, CutsTheDistanceAndScoresEveryKilometreCommenced) {
    const auto& param = GetParam();
    const ContestScore score = contestScore(gridCentre(t(param.from)), gridCentre(t(param.to)));
    EXPECT_EQ(score.hundredthsKm, param.hundredthsKm);
    EXPECT_EQ(score.points, param.points);
    // The points always follow from the distance as printed.
    EXPECT_EQ(score.points, score.hundredthsKm / 100 + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Contacts, ContestScoreOf,
    testing::Values(ScoreCase{"PublishedExample", "JO55WW", "JO65FR", 4317, 44},
                    ScoreCase{"SameSquare", "JN45LL", "JN45LL", 0, 1},
                    // 10182.997 km: rounding would print 10183.00 beside 10183 points.
                    ScoreCase{"JustBelowAWholeKilometre", "QI72MW", "DL18LR", 1018299, 10183},
                    ScoreCase{"ExtendedLocators", "JO55WW55", "JO65FR55", 4316, 44}),
    [](const auto& info) { return std::string(info.param.name); });

struct MeridianCase {
    const char* south;
    const char* north;
    long steps;  // of 1.25 degrees of latitude between them
};

void PrintTo(const MeridianCase& row, std::ostream* out) {
    *out << row.south << '-' << row.north;
}

class WholeKilometres : public testing::TestWithParam<MeridianCase> {};

// Two centres on one meridian, 1.25 degrees of latitude apart, are 1.25 * 111.2 = 139 km apart
// exactly by the rule: STEPS * 139 km, all hundredths zero, and STEPS * 139 + 1 points. The cut
// must not fall a hundredth short of them.
TEST_P(WholeKilometres, ScoreExactlyOnOneMeridian) {
    const auto& param = GetParam();
    const ContestScore score = contestScore(gridCentre(t(param.south)), gridCentre(t(param.north)));
    EXPECT_EQ(score.hundredthsKm, param.steps * 13900);
    EXPECT_EQ(score.points, param.steps * 139 + 1);
}

// Subsquare rows are 2.5 minutes high, so 1.25 degrees is 30 rows; every pair keeps the
// subsquare's column (its letter, the square's digit and the field's letter for longitude).
INSTANTIATE_TEST_SUITE_P(
    Pairs, WholeKilometres,
    testing::Values(MeridianCase{"JN45LL", "JN46LR", 1},  // rows L + 30 = square 6, row R
                    MeridianCase{"JN45LA", "JN46LG", 1}, MeridianCase{"JN45LL", "JN47LX", 2},
                    MeridianCase{"JN45LL", "JN49LF", 3},
                    MeridianCase{"JN45LL", "JO40LL", 4},  // 5 degrees: 556.00 km, 557 points
                    MeridianCase{"JN01AA", "JN06AA", 4},
                    MeridianCase{"IO91WM", "IP91WM", 8},  // 10 degrees: 1112.00 km
                    MeridianCase{"QF56OD", "QG56OD", 8},  // south of the equator
                    MeridianCase{"JJ00AA", "JK00AA", 8},  // across the equator
                    MeridianCase{"FD31JM", "FI31JM", 40}, MeridianCase{"KB27MX", "KN27MX", 96},
                    MeridianCase{"RA99XX", "RN94XX", 100},
                    MeridianCase{"AA00AA", "AR08AS", 143}),  // nearly pole to pole
    [](const auto& info) {
        return std::string(info.param.south) + "_" + std::string(info.param.north);
    });

TEST(ContestScoreOf, NotANumberScoresNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const ContestScore score = contestScore({nan, 0}, {45, 9});
    EXPECT_EQ(score.hundredthsKm, 0);
    EXPECT_EQ(score.points, 0);
}

}  // namespace
}  // namespace velmoro
