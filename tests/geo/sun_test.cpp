#include "geo/sun.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace velmoro {
namespace {

using velmoro::test_support::PrintTo;

struct SunCase {
    const char* name;
    const char32_t* locator;
    CivilDate date;
    SunDay::Kind kind;
    double rise;  // seconds after midnight UTC
    double set;
};

constexpr double hms(int h, int m, int s) {
    return h * 3600 + m * 60 + s;
}

// Reference times by an independent ephemeris, PyEphem 4.1 (Debian's python3-ephem), for the
// centres of the locators, with the sun's centre 0.833 degrees below an airless horizon. The first
// row is also the published example for JN48QM.
class SunDayAt : public ::testing::TestWithParam<SunCase> {};

TEST_P(SunDayAt, RisesAndSetsWithinAMinuteOfTheEphemeris) {
    const auto& param = GetParam();
    const SunDay day = sunDay(gridCentre(param.locator), param.date);
    EXPECT_EQ(day.kind, param.kind);
    if (param.kind != SunDay::Kind::RisesOrSets) {
        EXPECT_FALSE(day.riseSeconds);
        EXPECT_FALSE(day.setSeconds);
        return;
    }
    ASSERT_TRUE(day.riseSeconds && day.setSeconds);
    EXPECT_NEAR(*day.riseSeconds, param.rise, 60);
    EXPECT_NEAR(*day.setSeconds, param.set, 60);
}

using Kind = SunDay::Kind;
INSTANTIATE_TEST_SUITE_P(
    Places, SunDayAt,
    ::testing::Values(
        SunCase{"Stuttgart2014",
                U"JN48QM",
                {2014, 1, 1},
                Kind::RisesOrSets,
                hms(7, 14, 32),
                hms(15, 37, 42)},
        SunCase{"RomeSolstice",
                U"JN61FV",
                {2026, 6, 21},
                Kind::RisesOrSets,
                hms(3, 35, 3),
                hms(18, 48, 54)},
        SunCase{"SydneySetsBeforeItRises",
                U"QF56OD",
                {2026, 12, 12},
                Kind::RisesOrSets,
                hms(18, 37, 53),
                hms(8, 59, 49)},
        SunCase{
            "NewYork", U"FN20XR", {2026, 3, 8}, Kind::RisesOrSets, hms(11, 19, 2), hms(22, 55, 19)},
        SunCase{"ReykjavikMidwinter",
                U"HP94AD",
                {2026, 12, 21},
                Kind::RisesOrSets,
                hms(11, 22, 25),
                hms(15, 29, 26)},
        SunCase{"EquatorEquinox",
                U"JJ00AA",
                {2026, 3, 20},
                Kind::RisesOrSets,
                hms(6, 4, 1),
                hms(18, 10, 31)},
        SunCase{"AntarcticJanuary", U"JB00AA", {2026, 1, 1}, Kind::PolarDay, 0, 0},
        SunCase{"AntarcticJuly", U"JB00AA", {2026, 7, 1}, Kind::PolarNight, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SunDayAt, TheEquatorAtAnEquinoxHasAboutTwelveHoursOfDay) {
    const SunDay day = sunDay({0, 0}, {2026, 3, 20});
    EXPECT_NEAR(*day.setSeconds - *day.riseSeconds, 12 * 3600 + 7 * 60, 120);
}

TEST(SubsolarPoint, HasTheSunOverheadAndItsAntipodeInTheNight) {
    const double moment = julianDay({{2026, 6, 21}, 12, 0});
    const GridPosition overhead = subsolarPoint(moment);
    EXPECT_NEAR(overhead.latitude, 23.44, 0.05);  // the June solstice
    EXPECT_NEAR(overhead.longitude, 0, 1.0);      // noon at Greenwich, within the equation of time
    EXPECT_NEAR(sunAltitudeDeg(overhead, moment), 90, 0.05);
    EXPECT_NEAR(sunAltitudeDeg({-overhead.latitude, overhead.longitude + 180}, moment), -90, 0.05);
}

// The map's greyline reads the sun from the date's table: at whole minutes through the day it
// stands where the direct computation puts it, to well under a pixel of any map.
TEST(SunTable, PutsTheSunOverheadWhereTheDirectComputationDoes) {
    const SunTable table({2026, 12, 21});
    for (int minute : {0, 7, 455, 960, 1439, 1440}) {
        const GridPosition direct =
            subsolarPoint(julianDay({{2026, 12, 21}, 0, 0}) + minute / (24.0 * 60.0));
        const GridPosition fromTable = table.overhead(minute);
        EXPECT_NEAR(fromTable.latitude, direct.latitude, 1e-4) << minute;
        EXPECT_NEAR(std::remainder(fromTable.longitude - direct.longitude, 360.0), 0, 1e-4)
            << minute;
    }
}

TEST(GreylineSpans, FindsTheMinutesBothEndsAreInTwilight) {
    // Rome and Turin see dusk within minutes of each other.
    const auto spans = greylineSpans(gridCentre(U"JN61FV"), gridCentre(U"JN45OL"), {2026, 6, 21});
    ASSERT_EQ(spans.size(), 2u);
    for (const MinuteSpan& span : spans) {
        EXPECT_LE(span.first, span.last);
        EXPECT_LT(span.last - span.first, 60);
    }
    // Rome's sunrise at 03:35 ends the morning's twilight there.
    EXPECT_NEAR(spans[0].last, 3 * 60 + 35, 2);
}

struct DateCase {
    const char* name;
    const char* text;
    const char* problem;  // empty: a date
};

class ReadDate : public ::testing::TestWithParam<DateCase> {};

TEST_P(ReadDate, SaysWhichPartIsWrong) {
    std::string problem;
    const auto date = readDate(GetParam().text, problem);
    EXPECT_EQ(date.has_value(), std::string(GetParam().problem).empty());
    EXPECT_EQ(problem, GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadDate,
    ::testing::Values(
        DateCase{"Date", "2026-03-20", ""}, DateCase{"LeapDay", "2024-02-29", ""},
        DateCase{"February30", "2026-02-30", "day '30' is not in February 2026, which has 28 days"},
        DateCase{"NotALeapYear", "2100-02-29",
                 "day '29' is not in February 2100, which has 28 days"},
        DateCase{"Month13", "2026-13-01", "month '13' is not 01 to 12"},
        DateCase{"Text", "tomorrow", "not a date of the form YYYY-MM-DD"},
        DateCase{"LettersInTheYear", "2O26-01-01", "the year '2O26' is not four digits"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmoro
