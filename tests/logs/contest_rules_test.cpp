/*
 * Tests the contest rules: how contactPoints scores one contact under each kind of points rule,
 * how categoryOf and bandOf match what a log writes, and what iaruRegion1Rules sets. contactPoints
 * takes the distance in hundredths of a kilometre apart from the two locators, and the cases show
 * the locators still decide whether a contact scores at all. categoryOf tries the rules'
 * categories in order against glob patterns and falls back to the other category. Each
 * parameterized suite takes its test names from the case's name field, so every name must be
 * unique and usable as a test name.
 */
#include "logs/contest_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/case_name.h"

namespace velmoro::check {
namespace {

using velmoro::test_support::PrintTo;

// A rule left at its defaults; the Km cases expect one point per kilometre commenced, so a
// distance of 0 still scores 1 and 1.00 km scores 2.
PointsRule kmRule() {
    return PointsRule{};
}

// Each class pairs an upper bound in kilometres with its points, and the bound belongs to its
// class: 100.00 km scores 1, 100.01 km scores 2. Past the last bound the last class still holds,
// so 1200 km scores 3.
PointsRule classesRule() {
    PointsRule rule;
    rule.kind = PointsRule::Kind::DistanceClasses;
    rule.classes = {{100, 1}, {300, 2}, {600, 3}};
    return rule;
}

// The activity contests' rule: 2 in one's own large square, one more a ring.
PointsRule ringsRule() {
    PointsRule rule;
    rule.kind = PointsRule::Kind::LargeSquareRings;
    rule.base = 2;
    // Added to the base per ring outward: IO91 lies eight rings from JO70, so 2 + 8 = 10.
    rule.perRing = 1;
    return rule;
}

// Three points whatever the distance; the cases show it scores even with both locators empty.
PointsRule fixedRule() {
    PointsRule rule;
    rule.kind = PointsRule::Kind::Fixed;
    rule.base = 3;
    return rule;
}

// The rule is built by a function so each case gets its own; the distance is given apart from the
// locators, which only decide whether and, for the ring rule, how much a contact scores.
struct PointsCase {
    const char* name;
    PointsRule (*rule)();
    // Hundredths of a kilometre: 4317 is 43.17 km.
    long hundredthsKm;
    const char* own;
    const char* received;
    long points;
};

class ContactPoints : public testing::TestWithParam<PointsCase> {};

TEST_P(ContactPoints, ScoresByTheRule) {
    const auto& param = GetParam();
    EXPECT_EQ(contactPoints(param.rule(), param.hundredthsKm, param.own, param.received),
              param.points);
}

// The name lambda turns each case's name into its test name.
INSTANTIATE_TEST_SUITE_P(
    Rules, ContactPoints,
    testing::Values(
        // One point per kilometre commenced: 43.17 km is the 44th.
        PointsCase{"KmPublishedExample", kmRule, 4317, "JO55WW", "JO65FR", 44},
        PointsCase{"KmSameSquare", kmRule, 0, "JN45LL", "JN45LL", 1},
        PointsCase{"KmJustBelowOne", kmRule, 99, "JN45LL", "JN45LM", 1},
        PointsCase{"KmWholeOne", kmRule, 100, "JN45LL", "JN45LM", 2},
        PointsCase{"KmNoReceivedLocator", kmRule, 0, "JN45LL", "", 0},
        PointsCase{"KmReceivedSquareOnly", kmRule, 0, "JN45LL", "JN45", 0},
        PointsCase{"KmNoOwnLocator", kmRule, 4317, "", "JO65FR", 0},
        PointsCase{"KmLowerCase", kmRule, 4317, "jo55ww", "jo65fr", 44},
        // Classes up to 100, 300 and 600 km, each bound included.
        PointsCase{"ClassFirst", classesRule, 0, "JN45LL", "JN45LL", 1},
        PointsCase{"ClassBoundIncluded", classesRule, 10000, "JN45LL", "JN46LL", 1},
        PointsCase{"ClassJustPastTheBound", classesRule, 10001, "JN45LL", "JN46LL", 2},
        PointsCase{"ClassMiddle", classesRule, 30000, "JN45LL", "JN46LL", 2},
        PointsCase{"ClassLast", classesRule, 45000, "JN45LL", "JN46LL", 3},
        PointsCase{"PastTheLastClass", classesRule, 120000, "JN45LL", "JN46LL", 3},
        PointsCase{"ClassNoLocator", classesRule, 0, "JN45LL", "JN4", 0},
        // Rings of large squares around JO70 (see the geo tests' sketch).
        PointsCase{"RingOwnLargeSquare", ringsRule, 0, "JO70AA", "JO70XX", 2},
        PointsCase{"RingOne", ringsRule, 0, "JO70FD", "JO81AA", 3},
        PointsCase{"RingTwo", ringsRule, 0, "JO70FD", "JN58TE", 4},
        PointsCase{"RingEight", ringsRule, 0, "JO70FD", "IO91WM", 10},
        PointsCase{"RingRoundTheWorld", ringsRule, 0, "RR99XX", "AR09AA", 3},
        PointsCase{"RingNoReceivedLocator", ringsRule, 0, "JO70FD", "JO7", 0},
        // A fixed worth needs no locator.
        PointsCase{"Fixed", fixedRule, 4317, "JO55WW", "JO65FR", 3},
        PointsCase{"FixedWithoutLocators", fixedRule, 0, "", "", 3}),
    [](const auto& info) { return std::string(info.param.name); });

// Distance classes with no class at all give 0 even to a contact with two valid locators.
TEST(ContactPoints, NoClassesScoreNothing) {
    PointsRule rule;
    rule.kind = PointsRule::Kind::DistanceClasses;
    EXPECT_EQ(contactPoints(rule, 4317, "JO55WW", "JO65FR"), 0);
}

struct CategoryCase {
    const char* name;
    const char* section;
    const char* category;
};

class IaruCategory : public testing::TestWithParam<CategoryCase> {};

// The section is trimmed and compared without regard to case; an empty section, a number or
// CHECKLOG falls to "other".
TEST_P(IaruCategory, TakesTheSectionAsLogsWriteIt) {
    EXPECT_EQ(categoryOf(iaruRegion1Rules(), GetParam().section), GetParam().category);
}

// The sections one band of a real contest showed, and the usual others.
INSTANTIATE_TEST_SUITE_P(
    Sections, IaruCategory,
    testing::Values(
        CategoryCase{"Single", "SINGLE", "single operator"},
        CategoryCase{"SingleOp", "SINGLE-OP", "single operator"},
        CategoryCase{"SingleOperatorWords", "Single Operator", "single operator"},
        CategoryCase{"So", "SO", "single operator"},
        CategoryCase{"SoLowerCaseBlanks", "  so ", "single operator"},
        CategoryCase{"SoLowPower", "SO-LP", "single operator"},
        CategoryCase{"Solo", "SOLO", "single operator"}, CategoryCase{"S", "S", "single operator"},
        CategoryCase{"Multi", "MULTI", "multi operator"},
        CategoryCase{"MultiOp", "MULTI-OP", "multi operator"},
        CategoryCase{"MultiOperatorWords", "multi operator", "multi operator"},
        CategoryCase{"Mo", "MO", "multi operator"}, CategoryCase{"M", "M", "multi operator"},
        CategoryCase{"Empty", "", "other"}, CategoryCase{"Number", "01", "other"},
        CategoryCase{"Checklog", "CHECKLOG", "other"}, CategoryCase{"SixHours", "6H", "other"}),
    [](const auto& info) { return std::string(info.param.name); });

struct GlobCase {
    const char* name;
    const char* pattern;
    const char* section;
    bool matches;
};

class CategoryGlob : public testing::TestWithParam<GlobCase> {};

// One category with one pattern: the pattern must match the whole section, or the section falls to
// "rest". The cases show blanks in the pattern are ignored ("single op" matches SINGLEOP) and a
// blank-only section matches an empty pattern.
TEST_P(CategoryGlob, MatchesTheWholeSection) {
    ContestRules rules;
    rules.categories = {{"matched", {GetParam().pattern}}};
    rules.otherCategory = "rest";
    EXPECT_EQ(categoryOf(rules, GetParam().section), GetParam().matches ? "matched" : "rest");
}

INSTANTIATE_TEST_SUITE_P(Patterns, CategoryGlob,
                         testing::Values(GlobCase{"QuestionMarkOneCharacter", "S?", "SO", true},
                                         GlobCase{"QuestionMarkNotNone", "S?", "S", false},
                                         GlobCase{"QuestionMarkNotTwo", "S?", "SOL", false},
                                         GlobCase{"StarNothing", "SO*", "SO", true},
                                         GlobCase{"StarAtTheStart", "*LP", "SO-LP", true},
                                         GlobCase{"StarsBacktrack", "A*B*C", "AXBXXBC", true},
                                         GlobCase{"StarsNoEnd", "A*B*C", "AXBX", false},
                                         GlobCase{"WholeTextOnly", "SO", "SOLO", false},
                                         GlobCase{"BlanksInThePattern", "single op", "SINGLEOP",
                                                  true},
                                         GlobCase{"EmptyPatternEmptySection", "", "  ", true},
                                         GlobCase{"StarTakesEmpty", "*", "", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first category whose pattern matches wins: SO matches "SO*" before the exact "SO" is tried,
// and lower-case so-lp still matches SO-LP.
TEST(CategoryOf, FirstMatchingCategoryWins) {
    ContestRules rules;
    rules.categories = {{"low power", {"SO-LP"}}, {"single", {"SO*"}}, {"also single", {"SO"}}};
    EXPECT_EQ(categoryOf(rules, "so-lp"), "low power");
    EXPECT_EQ(categoryOf(rules, "SO"), "single");
}

// bandOf returns a pointer into rules.bands, so the test compares addresses; a spelling no band
// lists gives nullptr.
TEST(BandOf, TakesAnySpellingCaseAndBlanksAround) {
    ContestRules rules;
    rules.bands = {{"144 MHz", {"144 MHz", "145 MHz", "2m"}, 1}, {"432 MHz", {"432 MHz"}, 2}};
    EXPECT_EQ(bandOf(rules, " 2M "), &rules.bands[0]);
    EXPECT_EQ(bandOf(rules, "432 mhz"), &rules.bands[1]);
    EXPECT_EQ(bandOf(rules, "1296 MHz"), nullptr);
}

// The built-in rules score kilometres commenced with no multipliers and no fixed period, and are
// not read from a file.
TEST(IaruRegion1Rules, ScoreKilometresWithoutMultipliersInATenMinuteWindow) {
    const ContestRules rules = iaruRegion1Rules();
    EXPECT_EQ(rules.points.kind, PointsRule::Kind::KmCommenced);
    EXPECT_FALSE(rules.multipliers.largeSquares);
    EXPECT_FALSE(rules.multipliers.bandWeight);
    EXPECT_EQ(rules.windowMinutes, 10);
    EXPECT_TRUE(rules.periods.empty());
    EXPECT_FALSE(rules.fromFile);
}

}  // namespace
}  // namespace velmoro::check
