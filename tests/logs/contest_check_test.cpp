/*
 * Tests the contest cross-check. readContestLog turns REG1TEST text into a ContestLog or a
 * RefusedLog. checkContest groups logs by band, keeps one log per station and matches each contact
 * against the worked station's log. It gives each contact an Outcome and points, and findingOf
 * reports the facts behind them. A hand-built six-log 144 MHz contest is checked once, then each
 * parameterised case picks one contact by file and line and compares every Finding field. Further
 * tests cover totals, input order, the time window, unreadable dates, missing PWWLo, scoring,
 * refused logs, line endings, overflowing claims and band order.
 */
#include "logs/contest_check.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace velmoro::check {

// Lets gtest print a Copy in failure messages as what was copied against what was sent.
void PrintTo(const Copy& copy, std::ostream* out) {
    *out << "copied " << copy.copied << " for " << copy.sent;
}

// Prints a log's call, file and count of unreadable lines when a LogFacts comparison fails.
void PrintTo(const LogFacts& log, std::ostream* out) {
    *out << log.call << " in " << log.file << " with " << log.unreadableLines
         << " unreadable lines";
}

namespace {

using velmoro::test_support::PrintTo;

// Starts from the IARU Region 1 rules and changes only the allowed minutes between the two sides'
// times, so the Window tests can vary that one setting.
ContestRules windowOf(long minutes) {
    ContestRules rules = iaruRegion1Rules();
    rules.windowMinutes = minutes;
    return rules;
}

// A small 144 MHz contest worked out by hand. The stations stand in one column of subsquares,
// a whole number of degrees of latitude apart, so each distance is 111.2 km a degree along the
// meridian: 1 degree 111.2 km, 112 points; 2 degrees 222.4 km, 223; 3 degrees 333.6 km, 334;
// 4 degrees 444.8 km, 445; the same subsquare 0 km, 1 point.
//
//   OK1AAA   JO50LL  SINGLE  144 MHz
//   OK1BBB   JO51LL  SINGLE  145 MHz
//   OK1CCC/P JO52LL  SINGLE  2m
//   DL1DDD   JO53LL  MULTI   144      two logs: dl1ddd-a.edi (left out), dl1ddd-b.edi (used)
//   DL1EEE   JO54LL  MULTI   2 m
//   OK2ZZZ (two contacts) and SP9XYZ (one contact) sent no log.
//
// Contact lines start at line 10 of each log (nine header lines first).
struct TestLog {
    // The name checkContest reports, which stationOf and leftOut are matched against.
    std::string file;
    std::string call;
    // Written as PWWLo; left empty to make a log whose locator cannot be checked.
    std::string wwl;
    std::string section;
    // Written as PBand in any spelling; the five spellings of 2 m here all fall into one band.
    std::string band;
    std::string claimed;
    std::vector<std::string> contacts;  // date;time;call;... without the last five fields
};

std::vector<std::string> ediLines(const TestLog& log) {
    std::vector<std::string> lines{"[REG1TEST;1]",
                                   "TName=Test contest",
                                   "PCall=" + log.call,
                                   "PWWLo=" + log.wwl,
                                   "PSect=" + log.section,
                                   "PBand=" + log.band,
                                   "CQSOP=" + log.claimed,
                                   "[Remarks]",
                                   "[QSORecords;" + std::to_string(log.contacts.size()) + "]"};
    for (const std::string& contact : log.contacts) {
        lines.push_back(contact);
    }
    lines.push_back("[END;" + log.call + "]");
    return lines;
}

// Joins the lines with LF and reads them, failing the test when the log is refused. std::get then
// throws bad_variant_access rather than handing on an empty log.
ContestLog readLog(const TestLog& log) {
    std::string text;
    for (const std::string& line : ediLines(log)) {
        text += line + "\n";
    }
    auto read = readContestLog(log.file, text);
    EXPECT_TRUE(std::holds_alternative<ContestLog>(read)) << log.file;
    return std::get<ContestLog>(std::move(read));
}

// The hand-worked contest described above, built once as a static. Comments on contact lines say
// how that line differs from the other side's log.
const std::vector<TestLog>& smallContest() {
    static const std::vector<TestLog> logs{
        {"ok1aaa.edi",
         "OK1AAA",
         "JO50LL",
         "SINGLE",
         "144 MHz",
         "1000",
         {
             "260704;1400;OK1BBB;1;59;001;59;001;;JO51LL;112;;N;;",
             "260704;1405;OK1CCC;1;59;002;59;001;;JO52LL;223;;;;",  // /P left off
             "260704;1415;DL1EEE;1;59;004;59;005;;JO54LL;445;;;;",  // E sent 001
             "260704;1500;OK2ZZZ;1;59;005;59;012;;JO51LL;112;;;;",
             "260704;1520;SP9XYZ;1;59;006;59;033;;JO51LL;112;;;;",
             "260704;1640;DL1DDD;1;59;007;59;004;;JO53LL;334;;;;",  // D logged 1630
         }},
        {"ok1bbb.edi",
         "OK1BBB",
         "JO51LL",
         "SINGLE",
         "145 MHz",
         "336",
         {
             "260704;1400;OK1AAA;1;59;001;59;001;;JO50LL;112;;N;;",
             "260704;1420;DL1EEE;1;59;002;59;002;;JO54LK;334;;;;",    // E is JO54LL
             "260704;1430;OK1CCC/P;1;59;003;59;002;;JO52LL;112;;;;",  // C logged 1441
             "260704;1510;OK2ZZZ;1;59;004;59;015;;JO51LL;1;;;;",
             "260704;1610;DL1DDD;1;59;005;59;003;;JO53LL;223;;;;",
         }},
        {"ok1ccc.edi",
         "OK1CCC/P",
         "JO52LL",
         "SINGLE",
         "2m",
         "0",
         {
             "260704;1405;OK1AAA;1;59;001;59;002;;JO50LL;223;;;;",
             "260704;1441;OK1BBB;1;59;002;59;003;;JO51LL;112;;;;",
             "260704;1450;DL1EEF;1;59;003;59;003;;JO54LL;223;;;;",  // DL1EEE busted
             "260704;1520;DL1DDD;1;59;004;59;001;;JO53LL;112;;;;",  // only in D's old log
         }},
        {"dl1ddd-a.edi",
         "DL1DDD",
         "JO53LL",
         "MULTI",
         "144",
         "112",
         {
             "260704;1520;OK1CCC/P;1;59;001;59;004;;JO52LL;112;;;;",
         }},
        {"dl1ddd-b.edi",
         "DL1DDD",
         "JO53LL",
         "MULTI",
         "144",
         "669",
         {
             "260704;1600;DL1EEE;1;59;001;59;004;;JO54LL;112;;;;",
             "260704;1603;DL1EEE;1;59;002;59;004;;JO54LL;0;;;;D",
             "260704;1610;OK1BBB;1;59;003;59;005;;JO51LL;223;;;;",
             "260704;1630;OK1AAA;1;59;004;59;007;;JO50LL;334;;;;",
         }},
        {"dl1eee.edi",
         "DL1EEE",
         "JO54LL",
         "MULTI",
         "2 m",
         "891",
         {
             "260704;1415;OK1AAA;1;59;001;59;004;;JO50LL;445;;;;",
             "260704;1420;OK1BBB;1;59;002;59;002;;JO51LL;334;;;;",
             "260704;1451;OK1CCC/P;1;59;003;59;003;;JO52LL;223;;;;",
             "260704;1601;DL1DDD;1;59;004;59;001;;JO53LL;112;;;;",
         }},
    };
    return logs;
}

// Reads every log in the order given; only the order test changes that order.
std::vector<ContestLog> readAll(const std::vector<TestLog>& logs) {
    std::vector<ContestLog> read;
    for (const TestLog& log : logs) {
        read.push_back(readLog(log));
    }
    return read;
}

// Checked once and shared by every SmallContest case and the totals test through a const
// reference.
const ContestCheck& smallContestChecked() {
    static const ContestCheck checked = checkContest(readAll(smallContest()), iaruRegion1Rules());
    return checked;
}

// Searches every band, in order, for the station whose checked log has this file name. Returns
// null when no band holds one.
const StationCheck* stationOf(const ContestCheck& check, std::string_view file) {
    for (const BandCheck& band : check.bands) {
        for (const StationCheck& station : band.stations) {
            if (station.log.fileName == file) {
                return &station;
            }
        }
    }
    return nullptr;
}

/// The facts a contact's check rests on; what is not named is not there.
struct Facts {
    const char* otherFile = "";  // the log holding the matching contact, "" for none
    // Line of the matching contact in otherFile; 0 when there is none.
    std::size_t otherLine = 0;
    // Minutes between the two logged times. Empty when nothing matched, or when the other time
    // could not be read.
    std::optional<long> minutesApart;
    const char* workedFile = "";  // the log the worked call sent, "" for none
    // Set when the match needed a portable suffix such as /P left out of one side's call.
    bool suffixesAside = false;
    // The call the other side wrote for this station when it differs from the station's own, as
    // OK1CCC for OK1CCC/P.
    std::string_view loggedAs;
    // True when the other side got this station's call wrong, yet the contact is still matched to
    // it.
    bool bustedThere = false;
    // How far the logged call is from the real one: 1 for DL1EEF against DL1EEE.
    std::size_t charactersOff = 0;
    // This side's copy against what the other side sent; set only when the two disagree.
    std::optional<Copy> locator;
    std::optional<Copy> number;
    // The other side's wrong copy of what this station sent; it does not cost this station its
    // points.
    std::optional<Copy> theirNumber;
    std::optional<Copy> theirLocator;
    bool duplicate = false;
};

// file and line locate the contact. points is what the check awards, 0 for every losing outcome.
struct OutcomeCase {
    const char* name;
    const char* file;
    std::size_t line;
    Outcome outcome;
    long points;
    Facts facts;
};

// gtest prints just the case name for this parameter instead of dumping its bytes.
void PrintTo(const OutcomeCase& param, std::ostream* out) {
    *out << param.name;
}

// An empty view when the finding names no log, so it compares equal to the "" default in Facts.
std::string_view fileOf(const std::optional<LogFacts>& log) {
    return log ? log->file : std::string_view();
}

class SmallContest : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(SmallContest, GivesEachContactItsOutcomeAndItsFacts) {
    const OutcomeCase& param = GetParam();
    const ContestCheck& check = smallContestChecked();
    // The small contest has a single band, so front() holds every station stationOf can return
    // here.
    const BandCheck& band = check.bands.front();
    const StationCheck* station = stationOf(check, param.file);
    ASSERT_NE(station, nullptr);
    const auto& contacts = station->log.contacts;
    const auto found = std::find_if(contacts.begin(), contacts.end(),
                                    [&](const LoggedContact& c) { return c.line == param.line; });
    ASSERT_NE(found, contacts.end());
    // The log's contacts and the check's contacts run in parallel, so the index found in the log
    // selects the same contact's result.
    const std::size_t index = static_cast<std::size_t>(found - contacts.begin());
    const ContactCheck& result = station->contacts[index];
    // The station index comes from its address within band.stations. This is valid only because
    // the station lies in that same band.
    const Finding finding =
        findingOf(band, static_cast<std::size_t>(station - band.stations.data()), index);
    const Facts& expected = param.facts;
    EXPECT_EQ(outcomeName(finding.outcome), outcomeName(param.outcome));
    EXPECT_EQ(result.points, param.points);
    EXPECT_EQ(fileOf(finding.otherLog), expected.otherFile);
    EXPECT_EQ(finding.otherLine, expected.otherLine);
    EXPECT_EQ(finding.minutesApart, expected.minutesApart);
    EXPECT_EQ(fileOf(finding.workedLog), expected.workedFile);
    EXPECT_EQ(finding.suffixesAside, expected.suffixesAside);
    EXPECT_EQ(finding.loggedAs, expected.loggedAs);
    EXPECT_EQ(finding.bustedThere, expected.bustedThere);
    EXPECT_EQ(finding.charactersOff, expected.charactersOff);
    EXPECT_EQ(finding.locator, expected.locator);
    EXPECT_EQ(finding.number, expected.number);
    EXPECT_EQ(finding.theirNumber, expected.theirNumber);
    EXPECT_EQ(finding.theirLocator, expected.theirLocator);
    // Every log in the small contest has a PWWLo, so no finding there may leave the locator
    // unchecked.
    EXPECT_FALSE(finding.locatorUnchecked);
    EXPECT_EQ(finding.duplicate, expected.duplicate);
    EXPECT_EQ(finding.station, station->log.call);
    EXPECT_EQ(finding.workedCall, found->call());
}

/// Facts with what `fill` sets.
template <typename Fill>
Facts facts(Fill fill) {
    // Starts from an all-empty Facts, so each case lists only what it expects to be present.
    Facts facts;
    fill(facts);
    return facts;
}

/// The facts of a contact the worked station's log holds, `minutes` apart, with what `fill` adds.
template <typename Fill>
Facts matched(const char* file, std::size_t line, long minutes, Fill fill) {
    // otherFile and workedFile name the same log here: the worked call sent a log, and that log
    // holds the match. Cases where the two differ, such as a busted call, build Facts directly.
    return facts([&](Facts& f) {
        f.otherFile = file;
        f.otherLine = line;
        f.minutesApart = minutes;
        f.workedFile = file;
        fill(f);
    });
}

// The plain match, with no further facts.
Facts matched(const char* file, std::size_t line, long minutes) {
    return matched(file, line, minutes, [](Facts&) {});
}

// Points follow distance, one degree of latitude at 111.2 km: 3 degrees is 333.6 km, so 334
// points. OK1AAA logged DL1DDD at 1640 and DL1DDD logged 1630, 10 minutes apart, which the Region
// 1 window accepts. OK1BBB at 1430 against OK1CCC/P at 1441 is 11 minutes, a TimeMismatch.
INSTANTIATE_TEST_SUITE_P(
    Contacts, SmallContest,
    ::testing::Values(
        OutcomeCase{"BothSidesRight", "ok1aaa.edi", 10, Outcome::Confirmed, 112,
                    matched("ok1bbb.edi", 10, 0)},
        OutcomeCase{"BothSidesRightOtherWay", "ok1bbb.edi", 10, Outcome::Confirmed, 112,
                    matched("ok1aaa.edi", 10, 0)},
        OutcomeCase{"PortableSuffixLeftOff", "ok1aaa.edi", 11, Outcome::Confirmed, 223,
                    matched("ok1ccc.edi", 10, 0, [](Facts& f) { f.suffixesAside = true; })},
        OutcomeCase{"PortableStationLoggedPlainCall", "ok1ccc.edi", 10, Outcome::Confirmed, 223,
                    matched("ok1aaa.edi", 11, 0, [](Facts& f) { f.loggedAs = "OK1CCC"; })},
        OutcomeCase{"WrongNumber", "ok1aaa.edi", 12, Outcome::WrongNumber, 0,
                    matched("dl1eee.edi", 10, 0,
                            [](Facts& f) {
                                // OK1AAA copied 005 where DL1EEE sent 001, so OK1AAA's contact
                                // scores 0.
                                f.number = Copy{"005", "001"};
                            })},
        OutcomeCase{"RightWhileTheOtherCopiedWrong", "dl1eee.edi", 10, Outcome::Confirmed, 445,
                    matched("ok1aaa.edi", 12, 0,
                            [](Facts& f) {
                                // The same contact seen from DL1EEE. DL1EEE's own copy is right,
                                // so it keeps 445 points for 4 degrees.
                                f.theirNumber = Copy{"005", "001"};
                            })},
        OutcomeCase{"UncheckedKeepsItsPoints", "ok1aaa.edi", 13, Outcome::Unchecked, 112, Facts{}},
        OutcomeCase{"UncheckedSameSquare", "ok1bbb.edi", 13, Outcome::Unchecked, 1, Facts{}},
        OutcomeCase{"Unique", "ok1aaa.edi", 14, Outcome::Unique, 0, Facts{}},
        OutcomeCase{"TenMinutesApartIsInTheWindow", "ok1aaa.edi", 15, Outcome::Confirmed, 334,
                    matched("dl1ddd-b.edi", 13, 10)},
        OutcomeCase{"WrongLocator", "ok1bbb.edi", 11, Outcome::WrongLocator, 0,
                    matched("dl1eee.edi", 11, 0,
                            [](Facts& f) {
                                // OK1BBB logged JO54LK for DL1EEE, whose PWWLo is JO54LL.
                                f.locator = Copy{"JO54LK", "JO54LL"};
                            })},
        OutcomeCase{"RightWhileTheOtherCopiedWrongLocator", "dl1eee.edi", 11, Outcome::Confirmed,
                    334,
                    matched("ok1bbb.edi", 11, 0,
                            [](Facts& f) {
                                // DL1EEE is not blamed for OK1BBB's wrong locator and keeps 334
                                // points.
                                f.theirLocator = Copy{"JO54LK", "JO54LL"};
                            })},
        OutcomeCase{"ElevenMinutesOff", "ok1bbb.edi", 12, Outcome::TimeMismatch, 0,
                    matched("ok1ccc.edi", 11, 11)},
        OutcomeCase{"ElevenMinutesOffOtherWay", "ok1ccc.edi", 11, Outcome::TimeMismatch, 0,
                    matched("ok1bbb.edi", 12, 11)},
        // DL1EEF sent no log; DL1EEE, one character off, logged OK1CCC/P then.
        OutcomeCase{"BustedCall", "ok1ccc.edi", 12, Outcome::BustedCall, 0, facts([](Facts& f) {
                        // With no DL1EEF log, workedFile stays empty. The other side named is
                        // DL1EEE's line from 1451, one minute after OK1CCC/P's 1450.
                        f.otherFile = "dl1eee.edi";
                        f.otherLine = 12;
                        f.minutesApart = 1;
                        f.charactersOff = 1;
                    })},
        OutcomeCase{"RightWhileTheOtherBustedThisCall", "dl1eee.edi", 12, Outcome::Confirmed, 223,
                    matched("ok1ccc.edi", 12, 1,
                            [](Facts& f) {
                                // DL1EEE's contact still counts although OK1CCC/P wrote its call
                                // as DL1EEF.
                                f.loggedAs = "DL1EEF";
                                f.bustedThere = true;
                                f.charactersOff = 1;
                            })},
        OutcomeCase{"NotInTheLaterLogOfTwo", "ok1ccc.edi", 13, Outcome::NotInLog, 0,
                    facts([](Facts& f) { f.workedFile = "dl1ddd-b.edi"; })},
        OutcomeCase{"ConfirmedBeforeTheDuplicate", "dl1ddd-b.edi", 10, Outcome::Confirmed, 112,
                    matched("dl1eee.edi", 13, 1)},
        // DL1EEE's one line confirms the first contact only; the repeat stands alone.
        OutcomeCase{"RepeatIsADuplicate", "dl1ddd-b.edi", 11, Outcome::Duplicate, 0,
                    facts([](Facts& f) {
                        // DL1DDD logged DL1EEE at 1600 and again at 1603, while DL1EEE logged
                        // DL1DDD only at 1601. That one line confirms the first contact, and the
                        // repeat stands alone.
                        f.workedFile = "dl1eee.edi";
                        f.duplicate = true;
                    })},
        OutcomeCase{"NearestOfTwoInTheWindow", "dl1eee.edi", 13, Outcome::Confirmed, 112,
                    matched("dl1ddd-b.edi", 10, 1)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SmallContestTotals, RankOnCheckedPointsWithOneLogPerStation) {
    const ContestCheck& check = smallContestChecked();
    ASSERT_EQ(check.bands.size(), 1u);  // "144 MHz", "145 MHz", "2m", "144", "2 m"
    EXPECT_EQ(check.bands[0].bandKey, "144 MHz");
    // DL1DDD sent two logs. Only dl1ddd-b.edi is checked; the other is reported together with the
    // file used instead.
    ASSERT_EQ(check.leftOut.size(), 1u);
    EXPECT_EQ(check.leftOut[0].fileName, "dl1ddd-a.edi");
    EXPECT_EQ(check.leftOut[0].usedFileName, "dl1ddd-b.edi");

    struct Expected {
        const char* file;
        long checked;
        long claimed;
        std::size_t confirmed;
        const char* bestDxCall;
    };
    // checked sums the points that were kept. OK1AAA: 112 + 223 + 112 unchecked + 334 = 781
    // against its claim of 1000. DL1EEE: 445 + 334 + 223 + 112 = 1114 against 891. bestDx is the
    // farthest contact that kept its points. OK1AAA's 445-point contact with DL1EEE has a wrong
    // number, so DL1DDD at 334 is its best.
    for (const Expected& expected : {Expected{"ok1aaa.edi", 781, 1000, 3, "DL1DDD"},
                                     Expected{"ok1bbb.edi", 336, 336, 2, "DL1DDD"},
                                     Expected{"ok1ccc.edi", 223, 0, 1, "OK1AAA"},
                                     Expected{"dl1ddd-b.edi", 669, 669, 3, "OK1AAA"},
                                     Expected{"dl1eee.edi", 1114, 891, 4, "OK1AAA"}}) {
        const StationCheck* station = stationOf(check, expected.file);
        ASSERT_NE(station, nullptr) << expected.file;
        EXPECT_EQ(station->checkedPoints, expected.checked) << expected.file;
        EXPECT_EQ(station->log.claimedTotal, expected.claimed) << expected.file;
        EXPECT_EQ(station->outcomeCounts[static_cast<std::size_t>(Outcome::Confirmed)],
                  expected.confirmed)
            << expected.file;
        EXPECT_EQ(station->bestDx.call, expected.bestDxCall) << expected.file;
    }
}

TEST(SmallContestTotals, SameResultWhateverOrderTheLogsComeIn) {
    // Reversing and then rotating by two gives the order dl1ddd-a, ccc, bbb, aaa, eee, dl1ddd-b.
    // Stations are then compared by position, so both station order and every contact's result
    // must not depend on input order.
    std::vector<TestLog> reversed = smallContest();
    std::reverse(reversed.begin(), reversed.end());
    std::rotate(reversed.begin(), reversed.begin() + 2, reversed.end());
    const ContestCheck again = checkContest(readAll(reversed), iaruRegion1Rules());
    const ContestCheck& first = smallContestChecked();
    ASSERT_EQ(again.bands.size(), first.bands.size());
    ASSERT_EQ(again.bands[0].stations.size(), first.bands[0].stations.size());
    for (std::size_t s = 0; s < first.bands[0].stations.size(); ++s) {
        const StationCheck& a = first.bands[0].stations[s];
        const StationCheck& b = again.bands[0].stations[s];
        EXPECT_EQ(a.log.fileName, b.log.fileName);
        EXPECT_TRUE(a.contacts == b.contacts) << a.log.fileName;
    }
    EXPECT_EQ(again.leftOut[0].fileName, "dl1ddd-a.edi");
}

TEST(SmallContestTotals, TheEarlierLogOfTwoIsUsedWhenItsNameSortsLater) {
    std::vector<TestLog> logs = smallContest();
    // Both arrangements keep the file named -b and leave out -a, whichever of the two holds the
    // earlier contacts. The 1520 contact, OK1CCC/P's fourth, is now Confirmed.
    std::swap(logs[3].file, logs[4].file);  // the log holding the 1520 contact is now "-b"
    const ContestCheck check = checkContest(readAll(logs), iaruRegion1Rules());
    const StationCheck* station = stationOf(check, "ok1ccc.edi");
    ASSERT_NE(station, nullptr);
    EXPECT_EQ(station->contacts[3].outcome, Outcome::Confirmed);
    EXPECT_EQ(check.leftOut[0].fileName, "dl1ddd-a.edi");
}

// Times are compared across midnight and the window is a parameter.
TEST(Window, CountsMinutesAcrossMidnightAndHonoursItsWidth) {
    // OK1AAA logged OK1BBB at 2358, and OK1BBB logged 0003 the next day: 5 minutes, not 1435.
    // OK1AAA's 0030 against OK1CCC's 0045 is 15 minutes. That fails a 5-minute window and passes a
    // 15-minute one, so a difference equal to the width is accepted. Three spellings of 70 cm give
    // one band keyed 432 MHz.
    const std::vector<TestLog> logs{
        {"a.edi",
         "OK1AAA",
         "JO50LL",
         "",
         "432 MHz",
         "",
         {"260704;2358;OK1BBB;1;59;001;59;001;;JO51LL;112;;;;",
          "260705;0030;OK1CCC;1;59;002;59;001;;JO52LL;223;;;;"}},
        {"b.edi",
         "OK1BBB",
         "JO51LL",
         "",
         "70cm",
         "",
         {"260705;0003;OK1AAA;1;59;001;59;001;;JO50LL;112;;;;"}},
        {"c.edi",
         "OK1CCC",
         "JO52LL",
         "",
         "432",
         "",
         {"260705;0045;OK1AAA;1;59;001;59;002;;JO50LL;223;;;;"}},
    };
    const ContestCheck tight = checkContest(readAll(logs), windowOf(5));
    ASSERT_EQ(tight.bands.size(), 1u);
    EXPECT_EQ(tight.bands[0].bandKey, "432 MHz");
    const auto& a = tight.bands[0].stations[0];
    EXPECT_EQ(a.contacts[0].outcome, Outcome::Confirmed);
    EXPECT_EQ(a.contacts[0].minutesApart, 5);
    EXPECT_EQ(a.contacts[1].outcome, Outcome::TimeMismatch);
    EXPECT_EQ(a.contacts[1].minutesApart, 15);
    // The finding carries the window the check used.
    EXPECT_EQ(findingOf(tight.bands[0], 0, 1).windowMinutes, 5);
    const ContestCheck wide = checkContest(readAll(logs), windowOf(15));
    EXPECT_EQ(wide.bands[0].stations[0].contacts[1].outcome, Outcome::Confirmed);
}

// A line whose date cannot be read is a problem line of its own log; the other side's contact
// stands on the call and numbers and is not made a time mismatch.
TEST(Window, ATimeThatCannotBeReadCostsOnlyItsOwnLine) {
    // 260230 would be the thirtieth of February, so a's date cannot be read while b's 260228 can.
    const std::vector<TestLog> logs{
        {"a.edi",
         "OK1AAA",
         "JO50LL",
         "",
         "144",
         "",
         {"260230;1400;OK1BBB;1;59;001;59;001;;JO51LL;112;;;;"}},
        {"b.edi",
         "OK1BBB",
         "JO51LL",
         "",
         "144",
         "",
         {"260228;1400;OK1AAA;1;59;001;59;001;;JO50LL;112;;;;"}},
    };
    const ContestCheck check = checkContest(readAll(logs), iaruRegion1Rules());
    const ContactCheck& a = check.bands[0].stations[0].contacts[0];
    EXPECT_EQ(a.outcome, Outcome::ProblemLine);
    EXPECT_EQ(a.points, 0);
    const ContactCheck& b = check.bands[0].stations[1].contacts[0];
    EXPECT_EQ(b.outcome, Outcome::Confirmed);
    EXPECT_EQ(b.points, 112);
    EXPECT_EQ(b.otherLine, 10u);
    // b is confirmed on call and numbers alone. The flag records that the other time was
    // unreadable, and minutesApart stays empty.
    EXPECT_TRUE(b.otherTimeUnreadable);
    EXPECT_FALSE(b.minutesApart.has_value());
}

// A log without PWWLo cannot tell a wrong locator, and a log with unreadable lines may have lost
// the contact: both are facts of the finding.
TEST(Findings, NameALogWithoutLocatorAndUnreadableLines) {
    // b.edi has no PWWLo, and c.edi holds only two lines that are not contacts.
    const std::vector<TestLog> logs{
        {"a.edi",
         "OK1AAA",
         "JO50LL",
         "",
         "144",
         "",
         {"260704;1400;OK1BBB;1;59;001;59;007;;JO99XX;112;;;;",
          "260704;1410;OK1CCC;1;59;002;59;002;;JO52LL;223;;;;"}},
        {"b.edi",
         "OK1BBB",
         "",
         "",
         "144",
         "",
         {"260704;1400;OK1AAA;1;59;001;59;001;;JO50LL;112;;;;"}},
        {"c.edi", "OK1CCC", "JO52LL", "", "144", "", {"not a contact", "nor this"}},
    };
    const ContestCheck check = checkContest(readAll(logs), iaruRegion1Rules());
    const BandCheck& band = check.bands[0];
    // a copied 007 where b sent 001. a's JO99XX for b cannot be checked against an empty PWWLo, so
    // locator stays empty and locatorUnchecked is set.
    const Finding wrongNumber = findingOf(band, 0, 0);
    EXPECT_EQ(wrongNumber.outcome, Outcome::WrongNumber);
    EXPECT_EQ(wrongNumber.number, (Copy{"007", "001"}));
    EXPECT_FALSE(wrongNumber.locator.has_value());
    EXPECT_TRUE(wrongNumber.locatorUnchecked);
    const Finding notInLog = findingOf(band, 0, 1);
    EXPECT_EQ(notInLog.outcome, Outcome::NotInLog);
    // c.edi is named with its call and its two unreadable lines, since no other log holds a match.
    EXPECT_EQ(notInLog.workedLog, (LogFacts{"OK1CCC", "c.edi", 2}));
    EXPECT_FALSE(notInLog.otherLog.has_value());
}

TEST(Scoring, OnlyConfirmedAndUncheckedKeepTheirPoints) {
    // Every outcome scores zero except Confirmed and Unchecked, which keep the 445 points passed
    // in.
    for (const Outcome outcome : ALL_OUTCOMES) {
        const bool keeps = outcome == Outcome::Confirmed || outcome == Outcome::Unchecked;
        EXPECT_EQ(pointsFor(outcome, 445), keeps ? 445 : 0) << outcomeName(outcome);
    }
}

TEST(ReadContestLog, NamesWhatMakesALogUncheckable) {
    // A log without PCall is refused with no call. A log with a call but no PBand is refused yet
    // keeps the call.
    const auto noCall = std::get<RefusedLog>(
        readContestLog("x.edi", "[REG1TEST;1]\nPWWLo=JO50LL\nPBand=144 MHz\n"));
    EXPECT_EQ(noCall.reason, "names no station (PCall)");
    EXPECT_EQ(noCall.call, "");
    const auto noBand =
        std::get<RefusedLog>(readContestLog("y.edi", "[REG1TEST;1]\nPCall=OK1AAA\n"));
    EXPECT_EQ(noBand.reason, "names no band (PBand)");
    EXPECT_EQ(noBand.call, "OK1AAA");  // a station that sent a log: its partners are unchecked

    const auto log = std::get<ContestLog>(
        readContestLog("z.edi",
                       "[REG1TEST;1]\nPCall=ok1aaa \nPBand= Band X\n[QSORecords;2]\n"
                       "260704;1400;OK1BBB;1;59;001;59;001;;JO51LL;112;;;;\nnot a contact\n"));
    EXPECT_EQ(log.call, "ok1aaa");
    EXPECT_EQ(log.bandKey, "BAND X");
    EXPECT_EQ(log.bandHz, 0);
    EXPECT_EQ(log.claimedTotal, 112);  // no CQSOP: the contacts' points
    ASSERT_EQ(log.contacts.size(), 1u);
    EXPECT_EQ(log.contacts[0].line, 5u);
    EXPECT_EQ(log.contacts[0].iaruPoints, 0);  // no PWWLo
    ASSERT_EQ(log.problems.size(), 1u);
    EXPECT_EQ(log.problems[0].line, 6u);
}

// Logs from other programs: a byte-order mark, CR alone at each line's end, blanks around values.
TEST(ReadContestLog, ReadsLinesAsTheProgramsEndThem) {
    const auto log = std::get<ContestLog>(
        readContestLog("cr.edi",
                       "\xEF\xBB\xBF[REG1TEST;1]\rPCall= OK1AAA\rPWWLo=JO50LL\rPBand=2 m\r"
                       "[QSORecords;1]\r260704;1400; OK1BBB ;1;59;001;59;001;;JO51LL;112;;;;\r"
                       "[END;OK1AAA]"));
    EXPECT_EQ(log.call, "OK1AAA");
    EXPECT_EQ(log.bandKey, "144 MHz");
    ASSERT_EQ(log.contacts.size(), 1u);
    EXPECT_EQ(log.contacts[0].line, 6u);
    EXPECT_EQ(log.contacts[0].call(), "OK1BBB");
    EXPECT_EQ(log.contacts[0].iaruPoints, 112);  // JO50LL to JO51LL: 1 degree, 111.2 km
    EXPECT_TRUE(log.problems.empty());
}

// A claimed sum too large to hold is no total at all, rather than a wrong one.
TEST(ReadContestLog, ClaimsTooLargeToHoldGiveNoTotal) {
    // The first claim is the largest signed 64-bit value, so adding the second line's 1 would
    // overflow; claimedTotal is left empty instead.
    const auto log = std::get<ContestLog>(
        readContestLog("big.edi",
                       "[REG1TEST;1]\nPCall=OK1AAA\nPWWLo=JO50LL\nPBand=144\n[QSORecords;2]\n"
                       "260704;1400;OK1BBB;1;59;001;59;001;;JO51LL;9223372036854775807;;;;\n"
                       "260704;1401;OK1CCC;1;59;002;59;001;;JO51LL;1;;;;\n"));
    EXPECT_FALSE(log.claimedTotal.has_value());
}

// Bands come out lowest first whatever their names, unknown ones last.
TEST(CheckContest, OrdersBandsByFrequency) {
    // Each log has the same call and file name but a different PBand. Known bands are keyed by
    // their table text, so 2m and 432 become 144 MHz and 432 MHz, and they sort by frequency with
    // the unknown BAND X last.
    std::vector<ContestLog> logs;
    for (const char* band : {"Band X", "1,3 GHz", "432", "2m", "50 MHz"}) {
        logs.push_back(std::get<ContestLog>(readContestLog(
            "a.edi", std::string("[REG1TEST;1]\nPCall=OK1AAA\nPBand=") + band + "\n")));
    }
    const ContestCheck check = checkContest(std::move(logs), iaruRegion1Rules());
    std::vector<std::string> keys;
    for (const BandCheck& band : check.bands) {
        keys.push_back(band.bandKey);
    }
    EXPECT_EQ(keys,
              (std::vector<std::string>{"50 MHz", "144 MHz", "432 MHz", "1,3 GHz", "BAND X"}));
}

}  // namespace
}  // namespace velmoro::check
