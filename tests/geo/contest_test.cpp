#include "geo/contest.h"

#include <gtest/gtest.h>

#include <limits>

#include "test_text.h"

namespace velmoro {
namespace {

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

TEST(ContestScoreOf, NotANumberScoresNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const ContestScore score = contestScore({nan, 0}, {45, 9});
    EXPECT_EQ(score.hundredthsKm, 0);
    EXPECT_EQ(score.points, 0);
}

}  // namespace
}  // namespace velmoro
