/*
 * Tests reading UTC dates and times into signed seconds from 1970-01-01 and writing them back,
 * plus the choice of a century for a two-digit year. Only days and times that exist are read, in
 * exact digit widths.
 */
#include "logs/log_time.h"

#include <gtest/gtest.h>

#include <string>

namespace velmoro::logs {
namespace {

// Seconds from `date -u -d 2024-02-29 +%s` and the like.
TEST(ReadDate, TakesDaysThatExistOnly) {
    // Days before 1970 are negative: 19691231 is -86400.
    EXPECT_EQ(readDate("19700101"), 0);
    EXPECT_EQ(readDate("19691231"), -86400);
    EXPECT_EQ(readDate("20240229"), 1709164800);
    for (const char* bad : {"20260229", "20261301", "20260001", "20260500", "20260431", "2026050",
                            "202605021", "2026-5-2", "+0260502", ""}) {
        EXPECT_FALSE(readDate(bad)) << bad;
    }
}

TEST(ReadTimeOfDay, TakesHoursMinutesAndSeconds) {
    EXPECT_EQ(readTimeOfDay("0000"), 0);
    EXPECT_EQ(readTimeOfDay("2359"), 86340);
    EXPECT_EQ(readTimeOfDay("235959"), 86399);
    // Hours run 0 to 23 and minutes and seconds 0 to 59. Only four or six digits are read.
    for (const char* bad : {"2400", "1260", "123060", "140", "14000", "14:0", "+400", ""}) {
        EXPECT_FALSE(readTimeOfDay(bad)) << bad;
    }
}

TEST(ReadDateTime, GivesTheMomentOrWhichPartIsWrong) {
    const DateTime good = readDateTime("20260503", "235959");
    EXPECT_EQ(good.moment, 1777852799);
    EXPECT_EQ(good.problem, DateTime::Problem::None);
    EXPECT_EQ(readDateTime("20260431", "1400").problem, DateTime::Problem::BadDate);
    EXPECT_EQ(readDateTime("20260502", "1475").problem, DateTime::Problem::BadTime);
    EXPECT_EQ(readDateTime("x", "y").problem, DateTime::Problem::BadDate);
    // When either part is bad, the problem names that part and no moment is given.
    EXPECT_FALSE(readDateTime("20260502", "1475").moment);
}

TEST(ReadIsoMoment, ReadsWhatAPersonTypes) {
    // The trailing Z is required, in either case; without it the text is not read.
    EXPECT_EQ(readIsoMoment("2026-05-02T14:00Z"), 1777730400);
    EXPECT_EQ(readIsoMoment("2026-05-03t23:59:59z"), 1777852799);
    EXPECT_FALSE(readIsoMoment("2026-05-02T14:00"));
    EXPECT_FALSE(readIsoMoment("2026-02-29T14:00Z"));
}

TEST(DateAndTimeText, WriteTheMomentBack) {
    EXPECT_EQ(dateText(1777852799), "20260503");
    EXPECT_EQ(timeText(1777852799), "2359");
    EXPECT_EQ(dateText(1777903199), "20260504");
    EXPECT_EQ(timeText(1777903199), "1359");
    EXPECT_EQ(dateText(-1), "19691231");  // the day a moment falls on, not towards zero
    EXPECT_EQ(timeText(-1), "2359");
    EXPECT_EQ(dateText(0), "19700101");
}

// The year chosen has the given two last digits and lies within 50 years of the year given, with
// an exact tie going forward: 76 near 2026 is 2076, but 77 is 1977.
TEST(YearNear, TakesTheCenturyOfTheYearGiven) {
    EXPECT_EQ(yearNear(26, 2026), 2026);
    EXPECT_EQ(yearNear(0, 1999), 2000);
    EXPECT_EQ(yearNear(99, 2000), 1999);
    EXPECT_EQ(yearNear(76, 2026), 2076);  // 50 years either way: its own century
    EXPECT_EQ(yearNear(77, 2026), 1977);
    EXPECT_EQ(yearNear(26, 26), 26);
}

}  // namespace
}  // namespace velmoro::logs
