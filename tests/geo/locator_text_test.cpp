/*
 * Checks the grid-locator readers against centres worked out by hand. readGridLocator takes typed
 * text in either case and gives a centre, the first bad character, or a flag for bytes that are
 * not UTF-8. gridLocatorInLog takes raw log bytes and gives only a centre or nothing.
 */
#include "geo/locator_text.h"

#include <gtest/gtest.h>

namespace velmoro {
namespace {

// Centres worked by hand: JN45 is 8-10 E, 45-46 N; its subsquare LL starts 11 x 5' east and
// 11 x 2.5' north of the square's corner; the digits 55 cut that subsquare into tenths.
constexpr double JN45LL_LATITUDE = 45.0 + 23.0 / 48.0;
constexpr double JN45LL_LONGITUDE = 8.0 + 23.0 / 24.0;
constexpr double TOLERANCE = 1e-12;

TEST(LocatorText, ReadsTypedLocatorsOfEveryGridLength) {
    const LocatorReading square = readGridLocator("jn45");
    ASSERT_TRUE(square.position);
    EXPECT_NEAR(square.position->latitude, 45.5, TOLERANCE);
    EXPECT_NEAR(square.position->longitude, 9.0, TOLERANCE);

    const LocatorReading subsquare = readGridLocator("JN45ll");
    ASSERT_TRUE(subsquare.position);
    EXPECT_NEAR(subsquare.position->latitude, JN45LL_LATITUDE, TOLERANCE);
    EXPECT_NEAR(subsquare.position->longitude, JN45LL_LONGITUDE, TOLERANCE);

    const LocatorReading extended = readGridLocator("JN45LL55");
    ASSERT_TRUE(extended.position);
    EXPECT_NEAR(extended.position->latitude, 45.48125, TOLERANCE);
    EXPECT_NEAR(extended.position->longitude, 8.9625, TOLERANCE);
}

TEST(LocatorText, SaysWhatIsWrong) {
    // The 'A' stands where the square's second digit belongs, and it is reported as position 4,
    // counting characters from one.
    const LocatorReading bad = readGridLocator("JN4AAB");
    EXPECT_FALSE(bad.position);
    ASSERT_TRUE(bad.problem);
    EXPECT_EQ(bad.problem->kind, LocatorProblem::Kind::BadCharacter);
    EXPECT_EQ(bad.problem->position, 4u);
    EXPECT_EQ(bad.text, U"JN4AAB");

    // \xC3 opens a two-byte sequence that never finishes, so the input is flagged only as not
    // UTF-8, with neither a centre nor a problem.
    const LocatorReading notUtf8 = readGridLocator("JN\xC3");
    EXPECT_TRUE(notUtf8.notUtf8);
    EXPECT_FALSE(notUtf8.position);
    EXPECT_FALSE(notUtf8.problem);
}

TEST(LocatorText, ReadsLogBytesOneCharacterEach) {
    const auto position = gridLocatorInLog("jn45ll");
    ASSERT_TRUE(position);
    EXPECT_NEAR(position->latitude, JN45LL_LATITUDE, TOLERANCE);
    EXPECT_NEAR(position->longitude, JN45LL_LONGITUDE, TOLERANCE);
    // Each byte is one character here, so the two bytes of é make a six-long input that is still
    // refused; so are lengths 0, 3, 5, 7 and 11 and a leading blank.
    for (const char* bytes :
         {"", "JN4", "JN45L", "JN45LL5", "JN45LL55AA1", "JN45\xC3\xA9", " JN45"}) {
        EXPECT_FALSE(gridLocatorInLog(bytes)) << "'" << bytes << "'";
    }
}

}  // namespace
}  // namespace velmoro
