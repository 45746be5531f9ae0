/*
 * Tests readContestRules, which turns a TOML rules file into ContestRules or into a
 * RulesFileProblem giving line, column and message. The cases cover a file using every key, an
 * empty file keeping the IARU Region 1 defaults, each points kind, non-ASCII letters inside quotes
 * and comments, and a table of bad files. The example rules files from the CONTEST_RULES folder
 * are read too and checked through categoryOf, bandOf and contactPoints. readGood turns any
 * problem into a failure that shows its position.
 */
#include "logs/contest_rules_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <variant>

#include "tests/support/case_name.h"

namespace velmoro::check {
namespace {

using velmoro::test_support::PrintTo;

// Minutes since 2000-01-01T00:00Z, worked by hand: 2026-05-02 is day 9618 (26 years of 365 days,
// 7 leap days from 2000 to 2024, 120 days of January to April and May 1).
constexpr long MAY_2_2026 = 9618L * 1440;

// On a problem this records a failure with line:column and returns default rules, so the test goes
// on and its later expectations fail as well.
ContestRules readGood(std::string_view text) {
    auto read = readContestRules(text);
    if (const auto* problem = std::get_if<RulesFileProblem>(&read)) {
        ADD_FAILURE() << problem->line << ':' << problem->column << ": " << problem->what;
        return {};
    }
    return std::get<ContestRules>(read);
}

TEST(ReadContestRules, ReadsEveryKey) {
    const ContestRules rules = readGood(R"(name = "Spring Activity"
window_minutes = 5
other_category = "checklog"

[[period]]
start = "2026-05-02T14:00Z"
end = 2026-05-02T16:30:00Z

[[period]]
start = 2026-05-02T18:00:00+02:00
end = 2026-05-02T17:00:00

[[band]]
name = "144 MHz"
spellings = ["145 MHz", " 2m "]

[[band]]
name = "432 MHz"
multiplier = 2

[points]
kind = "classes"
classes = [{ up_to_km = 100, points = 1 }, { up_to_km = 300, points = 2 }]

[multipliers]
large_squares = true
band = true

[[category]]
name = "SO"
patterns = ["SO*", "SINGLE*"]

[costs]
not_in_log_penalty = 1
busted_call_penalty = 2
uniques_count = true
)");
    // fromFile is set whenever the rules came from a file, even an empty one.
    EXPECT_TRUE(rules.fromFile);
    EXPECT_EQ(rules.name, "Spring Activity");
    EXPECT_EQ(rules.windowMinutes, 5);
    EXPECT_EQ(rules.otherCategory, "checklog");
    ASSERT_EQ(rules.periods.size(), 2U);
    // A quoted text and a bare TOML date-time are both read as times; 16:30 becomes 16 * 60 + 30
    // minutes past the day's start.
    EXPECT_EQ(rules.periods[0], (Period{MAY_2_2026 + 14 * 60, MAY_2_2026 + 16 * 60 + 30}));
    // 18:00 at +02:00 is 16:00 UTC; a time without its zone is UTC.
    EXPECT_EQ(rules.periods[1], (Period{MAY_2_2026 + 16 * 60, MAY_2_2026 + 17 * 60}));
    ASSERT_EQ(rules.bands.size(), 2U);
    EXPECT_EQ(rules.bands[0].key, "144 MHz");
    // The band's name comes first among its spellings, then the listed ones with their blanks
    // trimmed, so " 2m " becomes "2m".
    EXPECT_EQ(rules.bands[0].spellings, (std::vector<std::string>{"144 MHz", "145 MHz", "2m"}));
    // A band without its own multiplier gets 1.
    EXPECT_EQ(rules.bands[0].multiplier, 1);
    EXPECT_EQ(rules.bands[1].spellings, (std::vector<std::string>{"432 MHz"}));
    EXPECT_EQ(rules.bands[1].multiplier, 2);
    // The file's "classes" is the reader's DistanceClasses.
    EXPECT_EQ(rules.points.kind, PointsRule::Kind::DistanceClasses);
    ASSERT_EQ(rules.points.classes.size(), 2U);
    EXPECT_EQ(rules.points.classes[1].upToKm, 300);
    EXPECT_EQ(rules.points.classes[1].points, 2);
    EXPECT_TRUE(rules.multipliers.largeSquares);
    EXPECT_TRUE(rules.multipliers.bandWeight);
    ASSERT_EQ(rules.categories.size(), 1U);
    EXPECT_EQ(rules.categories[0].name, "SO");
    EXPECT_EQ(rules.categories[0].patterns, (std::vector<std::string>{"SO*", "SINGLE*"}));
    EXPECT_EQ(rules.costs.notInLogPenalty, 1);
    EXPECT_EQ(rules.costs.bustedCallPenalty, 2);
    EXPECT_TRUE(rules.costs.uniquesCount);
}

// Everything the file leaves out stays as the IARU rules have it, except periods and bands, which
// stay empty.
TEST(ReadContestRules, AnEmptyFileKeepsTheIaruRules) {
    const ContestRules rules = readGood("# nothing but a comment\n");
    const ContestRules iaru = iaruRegion1Rules();
    EXPECT_TRUE(rules.fromFile);
    EXPECT_EQ(rules.points.kind, PointsRule::Kind::KmCommenced);
    EXPECT_EQ(rules.windowMinutes, iaru.windowMinutes);
    ASSERT_EQ(rules.categories.size(), iaru.categories.size());
    EXPECT_EQ(rules.categories[0].name, iaru.categories[0].name);
    EXPECT_TRUE(rules.periods.empty());
    EXPECT_TRUE(rules.bands.empty());
}

TEST(ReadContestRules, ReadsEachPointsKind) {
    const ContestRules rings = readGood("[points]\nkind = \"rings\"\nbase = 2\nper_ring = 1\n");
    EXPECT_EQ(rings.points.kind, PointsRule::Kind::LargeSquareRings);
    EXPECT_EQ(rings.points.base, 2);
    EXPECT_EQ(rings.points.perRing, 1);
    // The fixed kind needs only base, and km needs no other key.
    const ContestRules fixed = readGood("[points]\nkind = \"fixed\"\nbase = 1\n");
    EXPECT_EQ(fixed.points.kind, PointsRule::Kind::Fixed);
    EXPECT_EQ(fixed.points.base, 1);
    const ContestRules km = readGood("[points]\nkind = \"km\"\n");
    EXPECT_EQ(km.points.kind, PointsRule::Kind::KmCommenced);
    // Classes may also be written as tables of their own.
    const ContestRules classes = readGood(
        "[points]\nkind = \"classes\"\n[[points.classes]]\nup_to_km = 50\npoints = 1\n"
        "[[points.classes]]\nup_to_km = 51\npoints = 4\n");
    // The second class is 51 km, just 1 above the first, which is enough to rise.
    ASSERT_EQ(classes.points.classes.size(), 2U);
    EXPECT_EQ(classes.points.classes[1].upToKm, 51);
    EXPECT_EQ(classes.points.classes[1].points, 4);
}

// The multibyte UTF-8 sequences must pass through unchanged inside basic and literal strings, and
// must be skipped in comments.
TEST(ReadContestRules, LettersBeyondAsciiInQuotesAndComments) {
    const ContestRules rules = readGood(
        "# Z\xC3\xA1vod\nname = \"Provozn\xC3\xAD aktiv\" # \xC3\xBF.\n"
        "other_category = '\xC3\xBF'\n"
        "[[category]]\nname = \"\"\"a \\\n  b\xC3\xA9\"\"\"\"\npatterns = [\"S\xC3\xA9\"]\n");
    EXPECT_EQ(rules.name, "Provozn\xC3\xAD aktiv");
    EXPECT_EQ(rules.otherCategory, "\xC3\xBF");
    ASSERT_EQ(rules.categories.size(), 1U);
    // The line-ending backslash drops the newline and the blanks after it, joining "a " to the
    // next word. The fourth closing quote stays in the text as one quote.
    EXPECT_EQ(rules.categories[0].name, "a b\xC3\xA9\"");
}

TEST(ReadContestRules, ListedCategoriesReplaceTheIaruOnes) {
    // An empty category list replaces the IARU categories instead of keeping them.
    const ContestRules rules = readGood("category = []\n");
    EXPECT_TRUE(rules.categories.empty());
}

// line and column count from 1; an empty what means only the position is checked.
struct ProblemCase {
    const char* name;
    const char* text;
    long line;
    long column;
    const char* what;
};

class RulesFileProblems : public testing::TestWithParam<ProblemCase> {};

TEST_P(RulesFileProblems, NamesLineColumnAndWhat) {
    const auto& param = GetParam();
    const auto read = readContestRules(param.text);
    ASSERT_TRUE(std::holds_alternative<RulesFileProblem>(read));
    const auto& problem = std::get<RulesFileProblem>(read);
    EXPECT_EQ(problem.line, param.line);
    EXPECT_EQ(problem.column, param.column);
    // A case without a fixed message still needs some message, as the next check requires.
    if (*param.what != '\0') {
        EXPECT_EQ(problem.what, param.what);
    }
    EXPECT_FALSE(problem.what.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, RulesFileProblems,
    testing::Values(
        ProblemCase{"NotToml", "name = \"x\"\nwindow_minutes = \n", 2, 18, ""},
        ProblemCase{"KeyTwice", "name = \"a\"\nname = \"b\"\n", 2, 8,
                    "Error while parsing key-value pair: cannot redefine existing string 'name'"},
        ProblemCase{"MisspeltKey", "name = \"x\"\n  windw_minutes = 5\n", 2, 3,
                    "unknown key 'windw_minutes'"},
        ProblemCase{"FirstUnknownKeyInTheFile", "zeta = 1\nalpha = 2\n", 1, 1,
                    "unknown key 'zeta'"},
        ProblemCase{"KeyUnderTheWrongTable",
                    "[costs]\nuniques_count = true\nother_category = \"x\"\n", 3, 1,
                    "unknown key 'other_category' in [costs]"},
        ProblemCase{"WindowZero", "window_minutes = 0\n", 1, 18,
                    "'window_minutes' takes a whole number, 1 to 1440"},
        ProblemCase{"WindowPastADay", "window_minutes = 1441\n", 1, 18,
                    "'window_minutes' takes a whole number, 1 to 1440"},
        ProblemCase{"WindowAsText", "window_minutes = \"10\"\n", 1, 18,
                    "'window_minutes' takes a whole number, 1 to 1440"},
        ProblemCase{"NameNotText", "name = 5\n", 1, 8, "'name' takes a text in quotes"},
        ProblemCase{"PeriodEndsAtItsStart",
                    "[[period]]\nstart = \"2026-05-02T14:00Z\"\nend = \"2026-05-02T14:00Z\"\n", 3,
                    7, "the period's end is not after its start"},
        ProblemCase{"PeriodEndsBeforeItsStart",
                    "[[period]]\nstart = 2026-05-02T14:00:00Z\nend = 2026-05-01T14:00:00Z\n", 3, 7,
                    "the period's end is not after its start"},
        ProblemCase{"PeriodWithoutEnd", "\n[[period]]\nstart = \"2026-05-02T14:00Z\"\n", 2, 1,
                    "the period has no 'end'"},
        ProblemCase{"PeriodSeconds",
                    "[[period]]\nstart = 2026-05-02T14:00:30Z\nend = 2026-05-02T15:00:00Z\n", 2, 9,
                    ""},
        ProblemCase{"PeriodDateOnly", "[[period]]\nstart = 2026-05-02\nend = 2026-05-03\n", 2, 9,
                    ""},
        ProblemCase{"PeriodNoSuchDay",
                    "[[period]]\nstart = \"2026-02-29T14:00Z\"\nend = \"2026-03-01T14:00Z\"\n", 2,
                    9, ""},
        ProblemCase{"PeriodNotATable", "period = \"2026\"\n", 1, 10,
                    "'period' takes tables, each headed [[period]]"},
        ProblemCase{"UnknownPointsKind", "[points]\nkind = \"squares\"\n", 2, 8,
                    "unknown points kind 'squares': \"km\", \"classes\", \"rings\" or \"fixed\""},
        ProblemCase{"PointsWithoutKind", "[points]\nbase = 2\n", 1, 1, ""},
        ProblemCase{"KeyOfAnotherKind", "[points]\nkind = \"fixed\"\nbase = 1\nper_ring = 1\n", 4,
                    1, "'per_ring' does not go with kind = \"fixed\""},
        ProblemCase{"RingsWithoutPerRing", "[points]\nkind = \"rings\"\nbase = 2\n", 1, 1,
                    "[points] of kind \"rings\" has no 'per_ring'"},
        ProblemCase{"NegativeBase", "[points]\nkind = \"fixed\"\nbase = -1\n", 3, 8, ""},
        ProblemCase{"ClassesNotRising",
                    "[points]\nkind = \"classes\"\nclasses = [{ up_to_km = 300, points = 2 },\n"
                    "  { up_to_km = 300, points = 3 }]\n",
                    4, 16, "the classes' 'up_to_km' must rise: 300 after 300"},
        ProblemCase{"NoClasses", "[points]\nkind = \"classes\"\nclasses = []\n", 3, 11,
                    "'classes' holds no class"},
        ProblemCase{"CategoryWithoutPatterns", "[[category]]\nname = \"SO\"\npatterns = []\n", 3,
                    12, "the category 'SO' has no patterns"},
        ProblemCase{"CategoryPatternsMissing", "[[category]]\nname = \"SO\"\n", 1, 1,
                    "the category 'SO' has no 'patterns'"},
        ProblemCase{"CategoryTwice",
                    "[[category]]\nname = \"SO\"\npatterns = [\"S\"]\n"
                    "[[category]]\nname = \"SO\"\npatterns = [\"SO\"]\n",
                    5, 8, "a second category named 'SO'"},
        ProblemCase{"CategoryNameEmpty", "[[category]]\nname = \" \"\npatterns = [\"S\"]\n", 2, 8,
                    "'name' is empty"},
        ProblemCase{"PatternNotText", "[[category]]\nname = \"SO\"\npatterns = [\"S\", 1]\n", 3, 18,
                    "'patterns' takes a text in quotes"},
        ProblemCase{"BandSpellingTwice",
                    "[[band]]\nname = \"144 MHz\"\nspellings = [\"2m\"]\n"
                    "[[band]]\nname = \"432 MHz\"\nspellings = [\"2M\"]\n",
                    6, 13, "'2M' already stands for the band '144 MHz'"},
        ProblemCase{"BandWithoutName", "[[band]]\nmultiplier = 2\n", 1, 1,
                    "the band has no 'name'"},
        ProblemCase{"BandMultiplierZero", "[[band]]\nname = \"144 MHz\"\nmultiplier = 0\n", 3, 14,
                    "'multiplier' takes a whole number, 1 to 1000"},
        ProblemCase{"MultiplierNotAFlag", "[multipliers]\nlarge_squares = \"yes\"\n", 2, 17,
                    "'large_squares' takes true or false"},
        ProblemCase{"PenaltyTooLarge", "[costs]\nnot_in_log_penalty = 11\n", 2, 22,
                    "'not_in_log_penalty' takes a whole number, 0 to 10"},
        ProblemCase{"CostsNotATable", "costs = 1\n", 1, 9, "'costs' takes a table, headed [costs]"},
        // toml++ 3.3 asks whether such a letter is a blank and reaches undefined behaviour.
        ProblemCase{"LetterOutsideQuotes", "name = \"Z\xC3\xA1vod\"\n\xC3\xBF.\n", 2, 1,
                    "a letter beyond ASCII outside quotes: only quoted texts and comments may hold "
                    "one"},
        ProblemCase{"LetterAfterAValue", "window_minutes = 10\xC3\xA9 # \xC3\xA9\n", 1, 20, ""},
        ProblemCase{"QuoteInsideABareValue", "start = 14:00Z\"\xCB\x92\"\n", 1, 16, ""},
        ProblemCase{"QuoteInABareValueAfterEquals", "name = a='\xC3\xA9'\n", 1, 11, ""},
        ProblemCase{"QuotedKeyAfterADot", "a.\"#\" = \xC3\xA9\n", 1, 9, ""},
        ProblemCase{"LetterFirstAfterALineEndingBackslash",
                    "name = \"\"\"Z\xC3\xA1vod \\\n  \xC3\xA9t\xC3\xA9\"\"\"\n", 2, 3, ""},
        ProblemCase{"OtherCategoryEmpty", "other_category = \"\"\n", 1, 18,
                    "'other_category' is empty"}),
    [](const auto& info) { return std::string(info.param.name); });

std::string fileText(const std::string& path) {
    // The file is read in binary, so CRLF endings and UTF-8 bytes reach the reader as stored.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    // A file that fails to open is neither good nor at its end, so the path is reported and the
    // empty text then fails in readGood.
    EXPECT_TRUE(file.good() || file.eof()) << path;
    return text.str();
}

// The example files of the repository, read so that they never rot.
TEST(ExampleRules, IaruRegion1Vhf) {
    // CONTEST_RULES is joined to the file name as a string literal, so it must be a quoted path.
    const ContestRules rules = readGood(fileText(CONTEST_RULES "/iaru-region1-vhf.toml"));
    EXPECT_EQ(rules.points.kind, PointsRule::Kind::KmCommenced);
    EXPECT_FALSE(rules.multipliers.largeSquares);
    EXPECT_EQ(rules.windowMinutes, 10);
    ASSERT_EQ(rules.periods.size(), 1U);
    // The example's one period lasts a whole day, 1440 minutes.
    EXPECT_EQ(rules.periods[0].to - rules.periods[0].from, 24 * 60);
    // categoryOf matches a log's section text against the category patterns and returns the
    // category name.
    EXPECT_EQ(categoryOf(rules, "SINGLE-OP"), "single operator");
    EXPECT_EQ(categoryOf(rules, "MULTI"), "multi operator");
    ASSERT_NE(bandOf(rules, "145 MHz"), nullptr);
    // A spelling maps to the band whose key is "144 MHz".
    EXPECT_EQ(bandOf(rules, "145 MHz")->key, "144 MHz");
}

TEST(ExampleRules, ActivityRings) {
    const ContestRules rules = readGood(fileText(CONTEST_RULES "/activity-rings.toml"));
    EXPECT_EQ(rules.points.kind, PointsRule::Kind::LargeSquareRings);
    // Two locators in one large square score the file's base of 2. A farther square scores 4 under
    // that file's rings rule.
    EXPECT_EQ(contactPoints(rules.points, 0, "JO70FD", "JO70AA"), 2);
    EXPECT_EQ(contactPoints(rules.points, 0, "JO70FD", "JN58TE"), 4);
    EXPECT_TRUE(rules.multipliers.largeSquares);
    ASSERT_EQ(rules.periods.size(), 1U);
    // This example's period lasts four hours, 240 minutes.
    EXPECT_EQ(rules.periods[0].to - rules.periods[0].from, 4 * 60);
}

}  // namespace
}  // namespace velmoro::check
