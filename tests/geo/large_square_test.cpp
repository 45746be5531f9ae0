#include "geo/large_square.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/support/case_name.h"

namespace velmoro {
namespace {

using velmoro::test_support::PrintTo;

struct SquareCase {
    const char* name;
    const char* locator;
    std::optional<LargeSquare> square;  // column = field letter x 10 + digit, row likewise
};

class LargeSquareOf : public testing::TestWithParam<SquareCase> {};

TEST_P(LargeSquareOf, ReadsTheFieldAndSquare) {
    EXPECT_EQ(largeSquareOf(GetParam().locator), GetParam().square);
}

INSTANTIATE_TEST_SUITE_P(
    Locators, LargeSquareOf,
    testing::Values(SquareCase{"SquareAlone", "JO70", LargeSquare{97, 140}},  // J=9, O=14
                    SquareCase{"SixCharacters", "JO70FD", LargeSquare{97, 140}},
                    SquareCase{"LowerCase", "jo70fd", LargeSquare{97, 140}},
                    SquareCase{"TenCharacters", "JN79AB12CD", LargeSquare{97, 139}},
                    SquareCase{"FirstOfTheGrid", "AA00AA", LargeSquare{0, 0}},
                    SquareCase{"LastOfTheGrid", "RR99XX", LargeSquare{179, 179}},
                    SquareCase{"FieldLetterPastR", "SA00", std::nullopt},
                    SquareCase{"DigitForLetter", "J070", std::nullopt},
                    SquareCase{"FiveCharacters", "JO70F", std::nullopt},
                    SquareCase{"FieldOnly", "JO", std::nullopt},
                    SquareCase{"Empty", "", std::nullopt},
                    SquareCase{"BlankInside", "JO 70", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

struct RingCase {
    const char* name;
    const char* from;
    const char* to;
    int ring;
};

class LargeSquareRing : public testing::TestWithParam<RingCase> {};

TEST_P(LargeSquareRing, CountsRingsOfLargeSquaresOut) {
    const auto& param = GetParam();
    const auto from = largeSquareOf(param.from);
    const auto to = largeSquareOf(param.to);
    ASSERT_TRUE(from && to);
    EXPECT_EQ(largeSquareRing(*from, *to), param.ring);
    EXPECT_EQ(largeSquareRing(*to, *from), param.ring);
}

// Around JO70 (column 97, row 140), worked on a sketch of the grid:
//          JO62 JO72 JO82          row 142: ring 2 in every column 95..99
//          JO61 JO71 JO81          row 141: ring 1 for columns 96..98
//   JO50   JO60 JO70 JO80          row 140: JO50 is two columns west
//          JN69 JN79 JN89          row 139
//   JN58                           row 138, column 95: ring 2 both ways
INSTANTIATE_TEST_SUITE_P(
    Pairs, LargeSquareRing,
    testing::Values(
        RingCase{"SameLargeSquare", "JO70AA", "JO70XX", 0}, RingCase{"North", "JO70", "JO71", 1},
        RingCase{"South", "JO70", "JN79", 1},
        RingCase{"EastAcrossAField", "JO79", "KO09", 3},  // columns 97 and 100
        RingCase{"Diagonal", "JO70", "JO81", 1}, RingCase{"RowDecides", "JO70", "JO62", 2},
        RingCase{"ColumnDecides", "JO70", "JO50", 2}, RingCase{"BothTwo", "JO70", "JN58", 2},
        RingCase{"AcrossTheField", "JO70", "IO91", 8},  // columns 97 and 89
        RingCase{"RoundTheWorld", "RR99", "AR09", 1},   // columns 179 and 0
        RingCase{"WrapsBothWays", "AA00", "RA90", 1}, RingCase{"HalfWayRound", "AA00", "JA00", 90},
        RingCase{"ShorterWest", "AA00", "KA00", 80},  // 100 east, 80 west
        RingCase{"NoWrapOverThePole", "AA00", "AR09", 179}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmoro
