/*
 * Checks that readWholeNumber accepts only a bare run of ASCII digits, with leading zeros allowed,
 * and reports a number too large for 64 bits apart from no number at all. It also checks that
 * hundredthsText writes a count of hundredths with exactly two decimals.
 */
#include "core/figures.h"

#include <gtest/gtest.h>

namespace velmoro {
namespace {

TEST(Figures, ReadsWholeNumbersOfDigitsAlone) {
    EXPECT_EQ(readWholeNumber("0").value, 0);
    EXPECT_EQ(readWholeNumber("012").value, 12);
    EXPECT_EQ(readWholeNumber("9223372036854775807").value, INT64_MAX);
    // Signs, blanks, a decimal point or any other non-digit give neither a value nor the too-large
    // flag.
    for (const char* text : {"", "-1", "+1", " 1", "1 ", "1.0", "011/", "x"}) {
        const WholeNumber read = readWholeNumber(text);
        EXPECT_FALSE(read.value) << "'" << text << "'";
        EXPECT_FALSE(read.tooLarge) << "'" << text << "'";
    }
    // One past the largest 64-bit number: digits, but too large, not "no number".
    const WholeNumber tooLarge = readWholeNumber("9223372036854775808");
    EXPECT_FALSE(tooLarge.value);
    EXPECT_TRUE(tooLarge.tooLarge);
}

TEST(Figures, WritesHundredthsWithTwoDecimals) {
    EXPECT_EQ(hundredthsText(0), "0.00");
    EXPECT_EQ(hundredthsText(7), "0.07");
    EXPECT_EQ(hundredthsText(55600), "556.00");
    EXPECT_EQ(hundredthsText(55607), "556.07");
    // 2001600 hundredths are 20016 whole units with 00 left over, written with no separator
    // between thousands.
    EXPECT_EQ(hundredthsText(2001600), "20016.00");
}

}  // namespace
}  // namespace velmoro
