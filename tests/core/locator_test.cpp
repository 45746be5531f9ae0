/*
 * Tests the locator rules. normaliseLocator upper-cases a typed text and pads short square forms,
 * and findLocatorProblem checks the six-character form, returning the problem kind and where it
 * lies. describeLocatorProblem turns that problem into a message, and decodeLocator gives the
 * exact subsquare centre and the per-position codes. A separate grid form accepts four to ten
 * characters with no padding. The text literals pass through t, which decodes UTF-8, so non-ASCII
 * characters reach the code as single code points.
 */
#include "core/locator.h"

#include <gtest/gtest.h>

#include "test_text.h"
#include "tests/support/case_name.h"

namespace velmoro {
namespace {

using velmoro::test_support::PrintTo;

struct NormaliseCase {
    const char* name;
    const char* typed;
    const char* normalised;
};

class NormaliseLocator : public testing::TestWithParam<NormaliseCase> {};

// In these rows, texts of one, three or four characters get "LL" appended, while an empty text and
// texts of five or more are left as they are. Only ASCII letters change case, and a trailing blank
// is kept.
TEST_P(NormaliseLocator, UpperCasesAndPadsSquareLocators) {
    EXPECT_EQ(normaliseLocator(t(GetParam().typed)), t(GetParam().normalised));
}

INSTANTIATE_TEST_SUITE_P(Texts, NormaliseLocator,
                         testing::Values(NormaliseCase{"LowerCase", "jn45ab", "JN45AB"},
                                         NormaliseCase{"Square", "JN45", "JN45LL"},
                                         NormaliseCase{"ThreeCharacters", "JN4", "JN4LL"},
                                         NormaliseCase{"OneCharacter", "J", "JLL"},
                                         NormaliseCase{"Empty", "", ""},
                                         NormaliseCase{"TooLongUnchanged", "JN45ABC", "JN45ABC"},
                                         NormaliseCase{"InitialDots", "...", "...LL"},
                                         NormaliseCase{"TrailingBlankNotTrimmed", "JN45 ", "JN45 "},
                                         NormaliseCase{"NonAsciiLeftAlone", "jé45ab", "Jé45AB"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ValidityCase {
    const char* name;
    const char* normalised;
    std::optional<LocatorProblem::Kind> problem;
    // The position counts from 1, as "JS45AB" reporting 2 for the 'S' shows, and is 0 when the
    // problem is one of length.
    std::size_t position;  // of the bad character
};

class LocatorValidity : public testing::TestWithParam<ValidityCase> {};

TEST_P(LocatorValidity, AcceptsOnlyTheSixCharacterFormat) {
    const auto& param = GetParam();
    const auto problem = findLocatorProblem(t(param.normalised));
    // locatorIsInvalid must agree with whether findLocatorProblem finds anything.
    EXPECT_EQ(locatorIsInvalid(t(param.normalised)), param.problem.has_value());
    ASSERT_EQ(problem.has_value(), param.problem.has_value());
    if (problem) {
        EXPECT_EQ(problem->kind, *param.problem);
        EXPECT_EQ(problem->position, param.position);
    }
}

using Kind = LocatorProblem::Kind;
// Length is judged before characters, so "JN45 " and "...LL" are too short rather than bad at a
// position. Only the first bad character is reported: "ZZ00AA" gives 1, not 2. A lower-case text
// passes as it would after normalising.
INSTANTIATE_TEST_SUITE_P(
    Texts, LocatorValidity,
    testing::Values(ValidityCase{"Subsquare", "JN45AB", {}, 0},
                    ValidityCase{"PaddedSquare", "JN45LL", {}, 0},
                    ValidityCase{"SouthWestCorner", "AA00AA", {}, 0},
                    ValidityCase{"NorthEastCorner", "RR99XX", {}, 0},
                    ValidityCase{"Empty", "", Kind::TooShort, 0},
                    ValidityCase{"PaddedOneCharacter", "JLL", Kind::TooShort, 0},
                    ValidityCase{"PaddedThreeCharacters", "JN4LL", Kind::TooShort, 0},
                    ValidityCase{"FiveCharacters", "JO60L", Kind::TooShort, 0},
                    ValidityCase{"TrailingBlank", "JN45 ", Kind::TooShort, 0},
                    ValidityCase{"SevenCharacters", "JN45ABC", Kind::TooLong, 0},
                    ValidityCase{"FieldLetterPastR", "JS45AB", Kind::BadCharacter, 2},
                    ValidityCase{"FieldLettersPastR", "ZZ00AA", Kind::BadCharacter, 1},
                    ValidityCase{"PaddedInitialDots", "...LL", Kind::TooShort, 0},
                    ValidityCase{"LetterAsThird", "JNX5AB", Kind::BadCharacter, 3},
                    ValidityCase{"BlankAsThird", "JN 5AB", Kind::BadCharacter, 3},
                    ValidityCase{"LetterAsFourth", "JN4AAB", Kind::BadCharacter, 4},
                    ValidityCase{"SubsquarePastX", "JN45YA", Kind::BadCharacter, 5},
                    ValidityCase{"DigitAsSixth", "JN45A1", Kind::BadCharacter, 6},
                    ValidityCase{"LowerCaseReadAsNormalised", "jn45ab", {}, 0},
                    ValidityCase{"NonAsciiLetter", "JÑ45AB", Kind::BadCharacter, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Messages use the same 1-based position. A blank is named in words, another ASCII character is
// quoted, and a non-ASCII one is given as its U+ code.
TEST(DescribeLocatorProblem, NamesWhatIsWrongAndWhere) {
    EXPECT_EQ(describeLocatorProblem(*findLocatorProblem(t("JN45ABC"))),
              "too long: 7 characters, at most 6");
    EXPECT_EQ(describeLocatorProblem(*findLocatorProblem(t("JN4LL"))),
              "too short: a locator has 6 characters, or 4 that stand for subsquare LL");
    EXPECT_EQ(describeLocatorProblem(*findLocatorProblem(t("JN4AAB"))),
              "character 4 is 'A', not a digit 0 to 9");
    EXPECT_EQ(describeLocatorProblem(*findLocatorProblem(t("JN 5AB"))),
              "character 3 is a blank, not a digit 0 to 9");
    EXPECT_EQ(describeLocatorProblem(*findLocatorProblem(t("JÑ45AB"))),
              "character 2 is U+00D1, not a letter A to R");
}

struct DecodeCase {
    const char* name;
    const char* normalised;
    double latitude;
    double longitude;
};

class DecodeLocator : public testing::TestWithParam<DecodeCase> {};

// Exact equality holds because each centre is a sum of simple fractions. For JN45LL the latitude
// is -90 + 13·10 + 5 + 11/24 + 1/48 = 45 + 23/48, and the longitude is -180 + 9·20 + 4·2 + 11/12 +
// 1/24 = 8 + 23/24.
TEST_P(DecodeLocator, GivesTheSubsquareCentreExactly) {
    const DecodedLocator decoded = decodeLocator(t(GetParam().normalised));
    EXPECT_EQ(decoded.latitude, GetParam().latitude);
    EXPECT_EQ(decoded.longitude, GetParam().longitude);
}

INSTANTIATE_TEST_SUITE_P(
    Locators, DecodeLocator,
    testing::Values(DecodeCase{"SubsquareLL", "JN45LL", 45 + 23.0 / 48, 8 + 23.0 / 24},
                    DecodeCase{"SubsquareAB", "JN45AB", 45 + 1.0 / 16, 8 + 1.0 / 24},
                    DecodeCase{"SouthWest", "AA00AA", -90 + 1.0 / 48, -180 + 1.0 / 24},
                    DecodeCase{"NorthEast", "RR99XX", 90 - 1.0 / 48, 180 - 1.0 / 24},
                    DecodeCase{"FiveCharactersMissingSixthCode", "JO60L", 47 + 5.0 / 16,
                               12 + 23.0 / 24}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DecodeLocator, SquareLocatorStandsForSubsquareLL) {
    const DecodedLocator square = decodeLocator(normaliseLocator(t("JN45")));
    const DecodedLocator subsquare = decodeLocator(t("JN45LL"));
    EXPECT_EQ(square.latitude, subsquare.latitude);
    EXPECT_EQ(square.longitude, subsquare.longitude);
}

// Codes take one value per position. Characters past the sixth are dropped and missing ones give
// 0. A code point up to 0xFF keeps its value, as 'é' gives 0xE9, while '€' above that becomes '?'.
TEST(DecodeLocator, CodesAreOneBytePerPositionAndZeroPastTheEnd) {
    EXPECT_EQ(decodeLocator(t("JN45 ")).codes.c, (std::array<int, 6>{74, 78, 52, 53, 32, 0}));
    EXPECT_EQ(decodeLocator(t("JN45ABCD")).codes.c, (std::array<int, 6>{74, 78, 52, 53, 65, 66}));
    EXPECT_EQ(decodeLocator(t("é€ 45")).codes.c, (std::array<int, 6>{0xE9, '?', 32, 52, 53, 0}));
}

}  // namespace
}  // namespace velmoro

namespace velmoro {
namespace {

struct GridCase {
    const char* name;
    const char* locator;
    std::optional<LocatorProblem::Kind> problem;
};

class GridLocatorValidity : public testing::TestWithParam<GridCase> {};

// Lengths 4, 6, 8 and 10 are accepted, in letter pairs and digit pairs from field to extended
// subsquare, and lower case passes here without normalising. An odd length such as 7 counts as too
// short, not as a bad character, and 11 is too long.
TEST_P(GridLocatorValidity, AcceptsFourToTenCharactersUnpadded) {
    const auto problem = findGridLocatorProblem(t(GetParam().locator));
    ASSERT_EQ(problem.has_value(), GetParam().problem.has_value());
    if (problem) {
        EXPECT_EQ(problem->kind, *GetParam().problem);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, GridLocatorValidity,
    testing::Values(GridCase{"Square", "JN45", {}}, GridCase{"Subsquare", "JN45LL", {}},
                    GridCase{"LowerCase", "jn45ll27", {}}, GridCase{"Extended", "JN45LL27", {}},
                    GridCase{"ExtendedSubsquare", "JN45LL27AX", {}},
                    GridCase{"SevenCharacters", "JN45LL2", Kind::TooShort},
                    GridCase{"ThreeCharacters", "JN4", Kind::TooShort},
                    GridCase{"Empty", "", Kind::TooShort},
                    GridCase{"ElevenCharacters", "JN45LL27AXB", Kind::TooLong},
                    GridCase{"LetterAsSeventh", "JN45LLA7", Kind::BadCharacter},
                    GridCase{"PastXAsTenth", "JN45LL27AY", Kind::BadCharacter},
                    GridCase{"DigitAsThirdOfASquare", "RR73", {}},
                    GridCase{"FieldPastR", "SS73", Kind::BadCharacter}),
    [](const auto& info) { return std::string(info.param.name); });

// The grid message lists the four allowed lengths and gives 10 as the maximum.
TEST(DescribeLocatorProblem, GridFormNamesItsLengths) {
    const LocatorForm grid = LocatorForm::Grid;
    EXPECT_EQ(describeLocatorProblem(*findGridLocatorProblem(t("JN45LL27AXB")), grid),
              "too long: 11 characters, at most 10");
    EXPECT_EQ(describeLocatorProblem(*findGridLocatorProblem(t("JN45LL2")), grid),
              "too short: a locator has 4, 6, 8 or 10 characters");
}

}  // namespace
}  // namespace velmoro
