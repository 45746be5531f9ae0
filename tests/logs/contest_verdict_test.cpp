// Verdicts a contest manager signs, each shown by a small contest worked by hand: every contact
// of every checked log has its expected outcome and points written out from the rule.
//
// The stations stand in one column of subsquares a whole number of degrees of latitude apart,
// 111.2 km a degree: 1 degree scores 112 points, 2 degrees 223, 3 degrees 334, 4 degrees 445
// (JO50LL, JO51LL, JO52LL, JO53LL, JO54LL). Every log has the same seven header lines, so its
// contacts stand at lines 8, 9, 10, ...
#include "logs/contest_check.h"
#include "logs/contest_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace velmoro::check {
namespace {

struct Log {
    std::string file;
    std::string call;
    std::string locator;
    std::string band;
    std::vector<std::string> contacts;  // "DATE TIME CALL SENT RECEIVED WWL [D]", "-" for no call
    std::string sixthLine = "PSect=SINGLE";
};

/// An EDI contact line from "260704 1400 OK1BBB 001 001 JO51LL [D]".
std::string contactLine(const std::string& words) {
    std::istringstream in(words);
    std::string date, time, call, sent, received, wwl, duplicate;
    in >> date >> time >> call >> sent >> received >> wwl >> duplicate;
    if (call == "-") {
        call.clear();
    }
    return date + ";" + time + ";" + call + ";1;59;" + sent + ";59;" + received + ";;" + wwl +
           ";1;;;;" + duplicate;
}

ContestLog readLog(const Log& log) {
    std::string text = "[REG1TEST;1]\nTName=Verdicts\nPCall=" + log.call +
                       "\nPWWLo=" + log.locator + "\nPBand=" + log.band + "\n" + log.sixthLine +
                       "\n[QSORecords;" + std::to_string(log.contacts.size()) + "]\n";
    for (const std::string& contact : log.contacts) {
        text += contactLine(contact) + "\n";
    }
    text += "[END;" + log.call + "]\n";
    auto read = readContestLog(log.file, text);
    EXPECT_TRUE(std::holds_alternative<ContestLog>(read)) << log.file;
    return std::get<ContestLog>(std::move(read));
}

ContestCheck checkLogs(const std::vector<Log>& logs, const ContestRules& rules,
                       const ForEachIndex& forEachStation = {}) {
    std::vector<ContestLog> read;
    for (const Log& log : logs) {
        read.push_back(readLog(log));
    }
    return checkContest(std::move(read), rules, {}, forEachStation);
}

/// The stations of a band judged last to first, as side by side they may be in any order.
void lastToFirst(std::size_t count, const std::function<void(std::size_t)>& work) {
    for (std::size_t i = count; i-- > 0;) {
        work(i);
    }
}

struct Verdict {
    const char* file;
    std::size_t line;
    Outcome outcome;
    long points;
    const char* reason = nullptr;  // the words of the station report, when the case names them
};

struct ContestCase {
    const char* name;
    std::vector<Log> logs;
    std::vector<Verdict> verdicts;  // every contact of every checked log
    ContestRules rules = iaruRegion1Rules();
};

void PrintTo(const ContestCase& param, std::ostream* out) {
    *out << param.name;
}

ContestRules periodRules() {
    ContestRules rules = iaruRegion1Rules();
    rules.name = "Test rules";
    rules.fromFile = true;
    rules.periods = {Period{13941480, 13942920}};  // 2026-07-04 14:00 to 2026-07-05 14:00
    return rules;
}

// Two points a contact, the large squares worked times the band's weight of 2, a not-in-log
// costs its points once more, and a unique call keeps them.
ContestRules fixedPointRules() {
    ContestRules rules = iaruRegion1Rules();
    rules.points.kind = PointsRule::Kind::Fixed;
    rules.points.base = 2;
    rules.multipliers = {true, true};
    rules.bands = {RulesBand{"144 MHz", {"144", "2m", "144 MHz"}, 2}};
    rules.costs.notInLogPenalty = 1;
    rules.costs.uniquesCount = true;
    return rules;
}

class Verdicts : public ::testing::TestWithParam<ContestCase> {};

TEST_P(Verdicts, GiveEveryContactTheOutcomeWorkedByHand) {
    const ContestCase& param = GetParam();
    const ContestCheck check = checkLogs(param.logs, param.rules);
    std::size_t checkedContacts = 0;
    for (const BandCheck& band : check.bands) {
        for (const StationCheck& station : band.stations) {
            checkedContacts += station.contacts.size();
        }
    }
    EXPECT_EQ(checkedContacts, param.verdicts.size()) << "every checked contact has a verdict";
    for (const Verdict& verdict : param.verdicts) {
        SCOPED_TRACE(std::string(verdict.file) + " line " + std::to_string(verdict.line));
        bool found = false;
        for (const BandCheck& band : check.bands) {
            for (std::size_t s = 0; s < band.stations.size(); ++s) {
                const StationCheck& station = band.stations[s];
                for (std::size_t c = 0; c < station.contacts.size(); ++c) {
                    if (station.log.fileName != verdict.file ||
                        station.log.contacts[c].line != verdict.line) {
                        continue;
                    }
                    found = true;
                    EXPECT_EQ(outcomeName(station.contacts[c].outcome),
                              outcomeName(verdict.outcome));
                    EXPECT_EQ(station.contacts[c].points, verdict.points);
                    if (verdict.reason != nullptr) {
                        EXPECT_EQ(reasonText(findingOf(band, s, c)), verdict.reason);
                    }
                }
            }
        }
        EXPECT_TRUE(found);
    }
    const ContestCheck judgedLastToFirst = checkLogs(param.logs, param.rules, lastToFirst);
    ASSERT_EQ(judgedLastToFirst.bands.size(), check.bands.size());
    for (std::size_t b = 0; b < check.bands.size(); ++b) {
        ASSERT_EQ(judgedLastToFirst.bands[b].stations.size(), check.bands[b].stations.size());
        for (std::size_t s = 0; s < check.bands[b].stations.size(); ++s) {
            EXPECT_EQ(judgedLastToFirst.bands[b].stations[s].contacts,
                      check.bands[b].stations[s].contacts)
                << "judged last to first: " << check.bands[b].stations[s].log.fileName;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    SmallContests, Verdicts,
    ::testing::Values(
        // A logged B three times (the third marked D); B logged A once. B's one line confirms
        // A's first contact, the nearer unmarked repeat included.
        ContestCase{"OneLineConfirmsOneContact",
                    {{"a.edi",
                      "OK1AAA",
                      "JO50LL",
                      "144",
                      {"260704 1400 OK1BBB 001 001 JO51LL", "260704 1405 OK1BBB 002 001 JO51LL",
                       "260704 1500 OK1BBB 003 002 JO51LL D"}},
                     {"b.edi", "OK1BBB", "JO51LL", "144", {"260704 1403 OK1AAA 001 001 JO50LL"}}},
                    {{"a.edi", 8, Outcome::Confirmed, 112},
                     {"a.edi", 9, Outcome::Duplicate, 0,
                      "a repeat of the contact at line 8 with OK1BBB: 0 points"},
                     {"a.edi", 10, Outcome::Duplicate, 0},
                     {"b.edi", 8, Outcome::Confirmed, 112}}},
        // B logged A at 1300 and again at 1400; A logged B once, at 1400. A's contact is in B's
        // log (the repeat); B's 1300 contact is in no line of A's left.
        ContestCase{"ARepeatStillStandsForTheOtherSide",
                    {{"a.edi", "OK1AAA", "JO50LL", "144", {"260704 1400 OK1BBB 001 002 JO51LL"}},
                     {"b.edi",
                      "OK1BBB",
                      "JO51LL",
                      "144",
                      {"260704 1300 OK1AAA 001 005 JO50LL", "260704 1400 OK1AAA 002 001 JO50LL"}}},
                    {{"a.edi", 8, Outcome::Confirmed, 112},
                     {"b.edi", 8, Outcome::NotInLog, 0},
                     {"b.edi", 9, Outcome::Duplicate, 0}}},
        // DL1EEF is in A's log alone and sent none: DL1EEE, one character off, logged A then,
        // from the locator and with the number A copied. B logged DL1EEX at 1410 and DL1EEE
        // logged B at 1411, both serial numbers agreeing both ways (007 and 001): B's busted call,
        // though F heard a DL1EEX too, and E, which copied right, keeps its contact. F's DL1EEX,
        // whose numbers no line of E holds, stays unchecked. A and B logged each other 30
        // minutes apart: a time mismatch, though
        // OK1BBC (one off OK1BBB) logged A at 1502 with the number A received. F logged E right at
        // 1600, and that line of E cannot also make F's DL1EFE a busted call.
        ContestCase{
            "BustedOnlyWhenNoOtherLogHoldsTheCall",
            {{"a.edi",
              "OK1AAA",
              "JO50LL",
              "144",
              {"260704 1400 DL1EEF 001 005 JO54LL", "260704 1500 OK1BBB 002 002 JO51LL"}},
             {"b.edi",
              "OK1BBB",
              "JO51LL",
              "144",
              {"260704 1410 DL1EEX 001 007 JO54LL", "260704 1530 OK1AAA 002 002 JO50LL"}},
             {"e.edi",
              "DL1EEE",
              "JO54LL",
              "144",
              {"260704 1401 OK1AAA 005 001 JO50LL", "260704 1411 OK1BBB 007 001 JO51LL",
               "260704 1600 OK1FFF 010 003 JO52LL"}},
             {"f.edi",
              "OK1FFF",
              "JO52LL",
              "144",
              {"260704 1420 DL1EEX 002 009 JO54LL", "260704 1600 DL1EEE 003 010 JO54LL",
               "260704 1602 DL1EFE 004 010 JO54LL"}},
             {"g.edi", "OK1BBC", "JO51LL", "144", {"260704 1502 OK1AAA 002 009 JO50LL"}}},
            {{"a.edi", 8, Outcome::BustedCall, 0,
              "no log from DL1EEF, and no other log holds it; DL1EEE (1 character off) logged it "
              "at 1401 and sent 005"},
             {"a.edi", 9, Outcome::TimeMismatch, 0,
              "OK1BBB logged it at 260704 1530, 30 minutes away (window 10)"},
             {"b.edi", 8, Outcome::BustedCall, 0,
              "no log from DL1EEX, though other logs hold it; DL1EEE (1 character off) logged it "
              "at 1411 and sent 007, and both serial numbers agree"},
             {"b.edi", 9, Outcome::TimeMismatch, 0},
             {"e.edi", 8, Outcome::Confirmed, 445,
              "this station copied right; OK1AAA logged this station as DL1EEF, a busted call "
              "there"},
             {"e.edi", 9, Outcome::Confirmed, 334,
              "this station copied right; OK1BBB logged this station as DL1EEX, a busted call "
              "there"},
             {"e.edi", 10, Outcome::Confirmed, 223},
             {"f.edi", 8, Outcome::Unchecked, 223},
             {"f.edi", 9, Outcome::Confirmed, 223},
             {"f.edi", 10, Outcome::Unique, 0},
             {"g.edi", 8, Outcome::NotInLog, 0}}},
        // A copied OK1BBB as OK1BBC, a call C heard too and that sent no log; B logged A at the
        // same minute, and both serial numbers agree both ways (A received B's 002, B received
        // A's 001). B copied right and keeps the contact; A's line is the busted call. D logged
        // OK1EEF (C heard it too) the minute E logged D, but only E's number reached D right (E
        // copied 009 for D's 001): one serial is not enough for a call others hold, so D's
        // contact stays unchecked and E's is not in D's log.
        ContestCase{
            "ABustedCallOtherLogsHoldToo",
            {{"a.edi", "OK1AAA", "JO50LL", "144", {"260704 1400 OK1BBC 001 002 JO51LL"}},
             {"b.edi", "OK1BBB", "JO51LL", "144", {"260704 1400 OK1AAA 002 001 JO50LL"}},
             {"c.edi",
              "OK1CCC",
              "JO52LL",
              "144",
              {"260704 1430 OK1BBC 005 007 JO51LL", "260704 1440 OK1EEF 006 004 JO54LL"}},
             {"d.edi", "OK1DDD", "JO53LL", "144", {"260704 1500 OK1EEF 001 003 JO54LL"}},
             {"e.edi", "OK1EEE", "JO54LL", "144", {"260704 1500 OK1DDD 003 009 JO53LL"}}},
            {{"a.edi", 8, Outcome::BustedCall, 0,
              "no log from OK1BBC, though other logs hold it; OK1BBB (1 character off) logged it "
              "at 1400 and sent 002, and both serial numbers agree"},
             {"b.edi", 8, Outcome::Confirmed, 112,
              "this station copied right; OK1AAA logged this station as OK1BBC, a busted call "
              "there"},
             {"c.edi", 8, Outcome::Unchecked, 112},
             {"c.edi", 9, Outcome::Unchecked, 223},
             {"d.edi", 8, Outcome::Unchecked, 112},
             {"e.edi", 8, Outcome::NotInLog, 0, "OK1DDD's log holds no contact with OK1EEE"}}},
        // As above, but OK1BBC sent a log that holds A at that time: A's contact is with OK1BBC
        // and confirmed by it, and B's is in no line of A's.
        ContestCase{"ACallThatSentALogIsCheckedAgainstIt",
                    {{"a.edi", "OK1AAA", "JO50LL", "144", {"260704 1400 OK1BBC 001 002 JO51LL"}},
                     {"b.edi", "OK1BBB", "JO51LL", "144", {"260704 1400 OK1AAA 002 001 JO50LL"}},
                     {"bc.edi", "OK1BBC", "JO51LL", "144", {"260704 1401 OK1AAA 002 001 JO50LL"}}},
                    {{"a.edi", 8, Outcome::Confirmed, 112, "both logs agree"},
                     {"b.edi", 8, Outcome::NotInLog, 0},
                     {"bc.edi", 8, Outcome::Confirmed, 112}}},
        // A station counts once whatever bands it holds a call on. A logged OK1BBC on 144 and
        // on 432, and no other station did: on 144 it is a busted call (OK1BBB logged A then,
        // from the locator and with the number A copied; B copied 009 for A's 001), on 432 a
        // unique. OK1DDX, in A's 144 log, was heard by C on 432: a station on the air, unchecked.
        ContestCase{
            "AStationCountsOnceWhateverItsBands",
            {{"a144.edi",
              "OK1AAA",
              "JO50LL",
              "144",
              {"260704 1400 OK1BBC 001 005 JO51LL", "260704 1410 OK1DDX 002 001 JO53LL"}},
             {"a432.edi", "OK1AAA", "JO50LL", "432", {"260704 1500 OK1BBC 001 003 JO51LL"}},
             {"b144.edi", "OK1BBB", "JO51LL", "144", {"260704 1402 OK1AAA 005 009 JO50LL"}},
             {"c432.edi", "OK1CCC", "JO52LL", "432", {"260704 1520 OK1DDX 001 004 JO53LL"}}},
            {{"a144.edi", 8, Outcome::BustedCall, 0,
              "no log from OK1BBC, and no other log holds it; OK1BBB (1 character off) logged it "
              "at 1402 and sent 005"},
             {"a144.edi", 9, Outcome::Unchecked, 334},
             {"a432.edi", 8, Outcome::Unique, 0},
             {"b144.edi", 8, Outcome::WrongNumber, 0},
             {"c432.edi", 8, Outcome::Unchecked, 112}}},
        // OK1AAA sent a log as OK1AAA, one as OK1AAA/P (later by name: used) and one of December
        // (set aside). The /P log's contact with OK1AAA is with itself.
        ContestCase{
            "OneStationWhateverItsSuffix",
            {{"ok1aaa.edi", "OK1AAA", "JO50LL", "144", {"260704 1400 OK1BBB 001 001 JO51LL"}},
             {"ok1aaa_p.edi",
              "OK1AAA/P",
              "JO50LL",
              "144",
              {"260704 1400 OK1BBB 001 001 JO51LL", "260704 1410 OK1AAA 002 002 JO50LL"}},
             {"ok1aaa_z.edi", "OK1AAA", "JO50LL", "144", {"251207 1000 OK1BBB 001 001 JO51LL"}},
             {"ok1bbb.edi", "OK1BBB", "JO51LL", "144", {"260704 1400 OK1AAA 001 001 JO50LL"}}},
            {{"ok1aaa_p.edi", 8, Outcome::Confirmed, 112},
             {"ok1aaa_p.edi", 9, Outcome::ProblemLine, 0,
              "OK1AAA is this station's own call (OK1AAA/P): a station cannot work itself"},
             {"ok1bbb.edi", 8, Outcome::Confirmed, 112,
              "both logs agree; calls compared without /P, /M, /A: the log is OK1AAA/P's"}}},
        // A wrote a time 930, no call, and a day 32. Each is a problem line of A's; B, C and D
        // keep their contacts: B's and D's lines match on call and numbers, C's on time and
        // numbers.
        ContestCase{
            "ProblemLinesNeverCostTheOtherSide",
            {{"a.edi",
              "OK1AAA",
              "JO50LL",
              "144",
              {"260704 930 OK1BBB 001 001 JO51LL", "260704 1410 - 002 005 JO52LL",
               "260732 1420 OK1DDD 003 001 JO53LL"}},
             {"b.edi", "OK1BBB", "JO51LL", "144", {"260704 1400 OK1AAA 001 001 JO50LL"}},
             {"c.edi", "OK1CCC", "JO52LL", "144", {"260704 1412 OK1AAA 005 002 JO50LL"}},
             {"d.edi", "OK1DDD", "JO53LL", "144", {"260704 1420 OK1AAA 001 003 JO50LL"}}},
            {{"a.edi", 8, Outcome::ProblemLine, 0,
              "the time 930 cannot be read: the line cannot be checked"},
             {"a.edi", 9, Outcome::ProblemLine, 0, "no call: the line cannot be checked"},
             {"a.edi", 10, Outcome::ProblemLine, 0,
              "the date 260732 cannot be read: the line cannot be checked"},
             {"b.edi", 8, Outcome::Confirmed, 112,
              "both logs agree; OK1AAA's line 8 has a date or time that cannot be read (260704 "
              "930): matched on the call and serial numbers"},
             {"c.edi", 8, Outcome::Confirmed, 223,
              "both logs agree; OK1AAA's line 9 has no call: matched on the time and serial "
              "numbers"},
             {"d.edi", 8, Outcome::Confirmed, 334}}},
        // A's date is thousands of years ahead: no date of a contest, so a problem line, and B,
        // which copied right, keeps its contact.
        ContestCase{
            "ADateThousandsOfYearsAheadCannotBeRead",
            {{"a.edi", "OK1AAA", "JO50LL", "144", {"99991231 1400 OK1BBB 001 001 JO51LL"}},
             {"b.edi", "OK1BBB", "JO51LL", "144", {"260704 1400 OK1AAA 001 001 JO50LL"}}},
            {{"a.edi", 8, Outcome::ProblemLine, 0,
              "the date 99991231 cannot be read: the line cannot be checked"},
             {"b.edi", 8, Outcome::Confirmed, 112,
              "both logs agree; OK1AAA's line 8 has a date or time that cannot be read (99991231 "
              "1400): matched on the call and serial numbers"}}},
        // A wrote two times that cannot be read. Its line with B has neither serial number B's
        // line has (A received 001, B sent 005; B received 007, A sent 001): another contact, or
        // none, so B's contact is not in A's log. Its line with C has C's received number right
        // (A sent 002): the same contact, which C copied right.
        ContestCase{
            "AProblemLineMatchesOnASerialNumberAtLeast",
            {{"a.edi",
              "OK1AAA",
              "JO50LL",
              "144",
              {"260704 930 OK1BBB 001 001 JO51LL", "260704 931 OK1CCC 002 004 JO52LL"}},
             {"b.edi", "OK1BBB", "JO51LL", "144", {"260704 1400 OK1AAA 005 007 JO50LL"}},
             {"c.edi", "OK1CCC", "JO52LL", "144", {"260704 1410 OK1AAA 009 002 JO50LL"}}},
            {{"a.edi", 8, Outcome::ProblemLine, 0},
             {"a.edi", 9, Outcome::ProblemLine, 0},
             {"b.edi", 8, Outcome::NotInLog, 0,
              "OK1AAA's log holds no contact with OK1BBB; OK1AAA's line 8 has a date or time that "
              "cannot be read (260704 930), and neither serial number agrees"},
             {"c.edi", 8, Outcome::Confirmed, 223,
              "this station copied right; OK1AAA copied 004 for 009; OK1AAA's line 9 has a date "
              "or time that cannot be read (260704 931): matched on the call and a serial "
              "number"}}},
        // A names no PWWLo, B two that disagree (D copied the first), C one that is no locator:
        // D's copies cannot be judged and keep their points. A, B and C, without one locator of
        // their own, score nothing, as the EDI reader scores them.
        ContestCase{
            "APartnersBadLocatorIsNotChecked",
            {{"a.edi", "OK1AAA", "", "144", {"260704 1400 OK1DDD 001 001 JO53LL"}},
             {"b.edi",
              "OK1BBB",
              "JO51LL",
              "144",
              {"260704 1410 OK1DDD 001 002 JO53LL"},
              "PWWLo=JO52LL"},
             {"c.edi", "OK1CCC", "JO5", "144", {"260704 1420 OK1DDD 001 003 JO53LL"}},
             {"d.edi",
              "OK1DDD",
              "JO53LL",
              "144",
              {"260704 1400 OK1AAA 001 001 JO50LL", "260704 1410 OK1BBB 002 001 JO51LL",
               "260704 1420 OK1CCC 003 001 JO52LL"}}},
            {{"a.edi", 8, Outcome::Confirmed, 0},
             {"b.edi", 8, Outcome::Confirmed, 0},
             {"c.edi", 8, Outcome::Confirmed, 0},
             {"d.edi", 8, Outcome::Confirmed, 334,
              "both logs agree; OK1AAA's log names no PWWLo: locator not checked"},
             {"d.edi", 9, Outcome::Confirmed, 223,
              "both logs agree; OK1BBB's log names two locators, JO51LL and JO52LL: locator not "
              "checked"},
             {"d.edi", 10, Outcome::Confirmed, 112,
              "both logs agree; OK1CCC's log names PWWLo JO5, which is no locator: locator not "
              "checked"}}},
        // The contest runs 2026-07-04 14:00 to 2026-07-05 14:00. E wrote A's contact a day late:
        // a time mismatch for A, never a busted call, though OK1EEF logged A at 1508 with the
        // number A received. D's log of February holds no contact of the contest; SP9XXX sent no
        // log.
        ContestCase{
            "OutsideTheContestsPeriod",
            {{"a.edi",
              "OK1AAA",
              "JO50LL",
              "144",
              {"260704 1400 OK1BBB 001 001 JO51LL", "260705 1400 OK1CCC 002 001 JO52LL",
               "260704 1500 OK1EEE 003 001 JO54LL"}},
             {"b.edi", "OK1BBB", "JO51LL", "144", {"260704 1400 OK1AAA 001 001 JO50LL"}},
             {"c.edi",
              "OK1CCC",
              "JO52LL",
              "144",
              {"260705 1400 OK1AAA 001 002 JO50LL", "260704 1430 SP9XXX 002 005 JO55LL"}},
             {"ok1ddd.edi", "OK1DDD", "JO53LL", "144", {"260207 0930 OK1AAA 001 009 JO50LL"}},
             {"e.edi",
              "OK1EEE",
              "JO54LL",
              "144",
              {"260705 1500 OK1AAA 001 003 JO50LL", "260704 1600 SP9XXX 002 007 JO55LL"}},
             {"f.edi", "OK1EEF", "JO54LL", "144", {"260704 1508 OK1AAA 001 003 JO50LL"}}},
            {{"a.edi", 8, Outcome::Confirmed, 112},
             {"a.edi", 9, Outcome::OutsideContest, 0,
              "made at 2026-07-05 14:00, outside the contest (2026-07-04 14:00 to 2026-07-05 "
              "14:00 UTC)"},
             {"a.edi", 10, Outcome::TimeMismatch, 0,
              "OK1EEE logged it at 260705 1500, 1440 minutes away (window 10)"},
             {"b.edi", 8, Outcome::Confirmed, 112},
             {"c.edi", 8, Outcome::OutsideContest, 0},
             {"c.edi", 9, Outcome::Unchecked, 334},
             {"e.edi", 8, Outcome::OutsideContest, 0},
             {"e.edi", 9, Outcome::Unchecked, 112},
             {"f.edi", 8, Outcome::NotInLog, 0}},
            periodRules()},
        // Two points a contact; a not-in-log costs two more, a unique keeps them.
        ContestCase{"TheRulesPointsAndCosts",
                    {{"a.edi",
                      "OK1AAA",
                      "JO50LL",
                      "144",
                      {"260704 1400 OK1BBB 001 001 JO51LL", "260704 1410 OK1CCC 002 001 JO62LL",
                       "260704 1420 OK1DDD 003 001 JO53LL"},
                      "CToSc=99"},
                     {"b.edi", "OK1BBB", "JO51LL", "2m", {"260704 1400 OK1AAA 001 001 JO50LL"}},
                     {"d.edi", "OK1DDD", "JO53LL", "2m", {"260704 1500 OK1BBB 001 009 JO51LL"}},
                     {"e.edi", "OK1EEE", "JO54LL", "432", {"260704 1400 OK1AAA 001 001 JO50LL"}}},
                    {{"a.edi", 8, Outcome::Confirmed, 2},
                     {"a.edi", 9, Outcome::Unique, 2},
                     {"a.edi", 10, Outcome::NotInLog, -2},
                     {"b.edi", 8, Outcome::Confirmed, 2},
                     {"d.edi", 8, Outcome::NotInLog, -2}},
                    fixedPointRules()},
        // Fixed points need no distance, but like every rule a contact scores only with two
        // valid locators: A's log names no PWWLo, so its confirmed contact scores 0 while B's
        // keeps 2 (A's locator not checked); B's unique SP9XXX, copied from the locator JO5,
        // scores 0 though uniques count.
        ContestCase{"FixedPointsNeedTwoValidLocators",
                    {{"a.edi", "OK1AAA", "", "144", {"260704 1400 OK1BBB 001 001 JO51LL"}},
                     {"b.edi",
                      "OK1BBB",
                      "JO51LL",
                      "144",
                      {"260704 1400 OK1AAA 001 001 JO50LL", "260704 1410 SP9XXX 002 005 JO5"}}},
                    {{"a.edi", 8, Outcome::Confirmed, 0, "both logs agree"},
                     {"b.edi", 8, Outcome::Confirmed, 2},
                     {"b.edi", 9, Outcome::Unique, 0}},
                    fixedPointRules()}),
    [](const auto& info) { return std::string(info.param.name); });

const StationCheck& stationIn(const ContestCheck& check, const std::string& file) {
    for (const BandCheck& band : check.bands) {
        for (const StationCheck& station : band.stations) {
            if (station.log.fileName == file) {
                return station;
            }
        }
    }
    ADD_FAILURE() << file << " not checked";
    static const StationCheck none;
    return none;
}

TEST(StationLogs, OneLogPerStationFromTheContestsPeriod) {
    const std::vector<Log> logs{
        {"ok1aaa.edi", "OK1AAA", "JO50LL", "144", {"260704 1400 OK1BBB 001 001 JO51LL"}},
        {"ok1aaa_p.edi", "OK1AAA/P", "JO50LL", "144", {"260704 1400 OK1BBB 001 001 JO51LL"}},
        {"ok1aaa_z.edi", "OK1AAA", "JO50LL", "144", {"251207 1000 OK1BBB 001 001 JO51LL"}},
        {"ok1bbb.edi", "OK1BBB", "JO51LL", "144", {"260704 1400 OK1AAA 001 001 JO50LL"}}};
    const ContestCheck check = checkLogs(logs, iaruRegion1Rules());
    ASSERT_EQ(check.bands.size(), 1u);
    ASSERT_EQ(check.bands[0].stations.size(), 2u);
    EXPECT_EQ(check.bands[0].stations[0].log.fileName, "ok1aaa_p.edi");
    ASSERT_EQ(check.leftOut.size(), 1u);
    EXPECT_EQ(check.leftOut[0].fileName, "ok1aaa.edi");
    EXPECT_EQ(check.leftOut[0].usedFileName, "ok1aaa_p.edi");
    ASSERT_EQ(check.setAside.size(), 1u);
    EXPECT_EQ(check.setAside[0].fileName, "ok1aaa_z.edi");
    // The three July contacts at 14:00, in whole hours; December is months away.
    EXPECT_TRUE(check.periodFromLogs);
    EXPECT_EQ(check.rules.periods, (std::vector<Period>{{13941480, 13941540}}));
    EXPECT_EQ(checkSummary(check),
              "IARU Region 1 rules, period from the logs: 2026-07-04 14:00 to 2026-07-04 15:00 "
              "UTC\n"
              "144 MHz: 2 logs, 2 contacts: 2 confirmed\n"
              "ok1aaa.edi: OK1AAA sent a later log for 144 MHz, ok1aaa_p.edi, which is used "
              "instead\n"
              "ok1aaa_z.edi: OK1AAA's log for 144 MHz has no contact in the contest's period: set "
              "aside as a log of another contest\n");
}

TEST(StationLogs, ALogOfAnotherBandIsRefusedAndTotalsFollowTheRules) {
    const std::vector<Log> logs{
        {"a.edi",
         "OK1AAA",
         "JO50LL",
         "144",
         {"260704 1400 OK1BBB 001 001 JO51LL", "260704 1410 OK1CCC 002 001 JO62LL",
          "260704 1420 OK1DDD 003 001 JO53LL"},
         "CToSc=99"},
        {"b.edi", "OK1BBB", "JO51LL", "2m", {"260704 1400 OK1AAA 001 001 JO50LL"}, "CQSOP=7"},
        {"d.edi", "OK1DDD", "JO53LL", "2m", {"260704 1500 OK1BBB 001 009 JO51LL"}},
        {"e.edi", "OK1EEE", "JO54LL", "432", {"260704 1400 OK1AAA 001 001 JO50LL"}}};
    const ContestCheck check = checkLogs(logs, fixedPointRules());
    ASSERT_EQ(check.bands.size(), 1u);
    EXPECT_EQ(check.bands[0].bandKey, "144 MHz");
    ASSERT_EQ(check.refused.size(), 1u);
    EXPECT_EQ(check.refused[0].fileName, "e.edi");
    EXPECT_EQ(check.refused[0].reason, "PBand 432 is none of the contest's bands");

    // A: 2 + 2 (unique) - 2 (not in log) = 2 points; JO51 and JO62 worked, times the band's 2.
    const StationCheck& a = stationIn(check, "a.edi");
    EXPECT_EQ(a.checkedPoints, 2);
    EXPECT_EQ(a.checkedMultipliers, 4);
    EXPECT_EQ(a.checkedTotal, 8);
    EXPECT_EQ(a.log.claimedTotal, 99);  // CToSc, as the rules multiply
    const StationCheck& b = stationIn(check, "b.edi");
    EXPECT_EQ(b.checkedPoints, 2);
    EXPECT_EQ(b.checkedMultipliers, 2);
    EXPECT_EQ(b.checkedTotal, 4);
    EXPECT_EQ(b.log.claimedTotal, 7);  // no CToSc: CQSOP
    // D: only a not-in-log, -2 points, and no large square worked: the penalty stands, -2.
    const StationCheck& d = stationIn(check, "d.edi");
    EXPECT_EQ(d.checkedPoints, -2);
    EXPECT_EQ(d.checkedMultipliers, 0);
    EXPECT_EQ(d.checkedTotal, -2);
}

TEST(StationLogs, PenaltiesBeyondThePointsAreNotMultiplied) {
    // Two points a contact, a not-in-log costs them once more, times the large squares and the
    // band's 2. X: B confirmed (+2, JO51), C and D not in log (-2 each): -2 points and 2
    // multipliers, a total of -2, not -4. D: one not-in-log and no multiplier, -2 as well; X's
    // confirmed contact makes up for its second not-in-log. Z: one confirmed, 2 x 2 = 4.
    const std::vector<Log> logs{
        {"x.edi",
         "OK1XXX",
         "JO50LL",
         "144",
         {"260704 1400 OK1BBB 001 001 JO51LL", "260704 1410 OK1CCC 002 001 JO52LL",
          "260704 1420 OK1DDD 003 001 JO53LL"}},
        {"b.edi", "OK1BBB", "JO51LL", "144", {"260704 1400 OK1XXX 001 001 JO50LL"}},
        {"c.edi", "OK1CCC", "JO52LL", "144", {"260704 1400 OK1ZZZ 001 001 JO55LL"}},
        {"d.edi", "OK1DDD", "JO53LL", "144", {"260704 1500 OK1BBB 001 009 JO51LL"}},
        {"z.edi", "OK1ZZZ", "JO55LL", "144", {"260704 1400 OK1CCC 001 001 JO52LL"}}};
    const ContestCheck check = checkLogs(logs, fixedPointRules());
    const StationCheck& x = stationIn(check, "x.edi");
    EXPECT_EQ(x.checkedPoints, -2);
    EXPECT_EQ(x.checkedMultipliers, 2);
    EXPECT_EQ(x.checkedTotal, -2);
    const StationCheck& d = stationIn(check, "d.edi");
    EXPECT_EQ(d.checkedPoints, -2);
    EXPECT_EQ(d.checkedMultipliers, 0);
    EXPECT_EQ(d.checkedTotal, -2);
    const StationCheck& z = stationIn(check, "z.edi");
    EXPECT_EQ(z.checkedPoints, 2);
    EXPECT_EQ(z.checkedMultipliers, 2);
    EXPECT_EQ(z.checkedTotal, 4);
}

TEST(StationLogs, TheLogsOfOneRulesBandAreCheckedTogetherWhateverTheirSpelling) {
    // "VHF" names no band the band reader knows; the rules make it 144 MHz all the same, and
    // its log is checked with the other 144 MHz log, not after the 432 MHz one.
    ContestRules rules = iaruRegion1Rules();
    rules.bands = {RulesBand{"144 MHz", {"144", "VHF"}, 1}, RulesBand{"432 MHz", {"432"}, 1}};
    const std::vector<Log> logs{
        {"a.edi", "OK1AAA", "JO50LL", "144", {"260704 1400 OK1BBB 001 001 JO51LL"}},
        {"b.edi", "OK1BBB", "JO51LL", "VHF", {"260704 1400 OK1AAA 001 001 JO50LL"}},
        {"c.edi", "OK1CCC", "JO52LL", "432", {"260704 1400 OK1AAA 001 001 JO50LL"}}};
    const ContestCheck check = checkLogs(logs, rules);
    ASSERT_EQ(check.bands.size(), 2u);
    EXPECT_EQ(check.bands[0].bandKey, "144 MHz");
    EXPECT_EQ(check.bands[0].stations.size(), 2u);
    EXPECT_EQ(check.bands[1].bandKey, "432 MHz");
    EXPECT_EQ(stationIn(check, "a.edi").contacts[0].outcome, Outcome::Confirmed);
    EXPECT_EQ(stationIn(check, "b.edi").contacts[0].outcome, Outcome::Confirmed);
}

TEST(StationLogs, AStationWhoseLogIsSetAsideOrRefusedIsNoUniqueCall) {
    // OK1CCC's log is of a band the rules do not hold, OK1DDD's of December: both stations
    // sent a log, so OK1AAA's contacts with them are unchecked and keep their points.
    ContestRules rules = iaruRegion1Rules();
    rules.bands = {RulesBand{"144 MHz", {"144"}, 1}};
    const std::vector<Log> logs{
        {"a.edi",
         "OK1AAA",
         "JO50LL",
         "144",
         {"260704 1400 OK1BBB 001 001 JO51LL", "260704 1410 OK1CCC 002 001 JO52LL",
          "260704 1420 OK1DDD 003 001 JO53LL"}},
        {"b.edi", "OK1BBB", "JO51LL", "144", {"260704 1400 OK1AAA 001 001 JO50LL"}},
        {"c.edi", "OK1CCC", "JO52LL", "432", {"260704 1410 OK1AAA 001 002 JO50LL"}},
        {"d.edi", "OK1DDD", "JO53LL", "144", {"251207 1000 OK1AAA 001 001 JO50LL"}}};
    const ContestCheck check = checkLogs(logs, rules);
    ASSERT_EQ(check.refused.size(), 1u);
    ASSERT_EQ(check.setAside.size(), 1u);
    const StationCheck& a = stationIn(check, "a.edi");
    ASSERT_EQ(a.contacts.size(), 3u);
    EXPECT_EQ(a.contacts[0].outcome, Outcome::Confirmed);
    EXPECT_EQ(a.contacts[1].outcome, Outcome::Unchecked);
    EXPECT_EQ(a.contacts[1].points, 223);
    EXPECT_EQ(a.contacts[2].outcome, Outcome::Unchecked);
    EXPECT_EQ(a.contacts[2].points, 334);
}

TEST(StationLogs, AStationWhoseLogCannotBeReadIsNoUniqueCall) {
    // OK1CCC's log names no band and cannot be read for the check; it was sent all the same, so
    // OK1AAA's one contact with OK1CCC is unchecked and keeps its points (JO50LL to JO52LL,
    // 222.40 km: 223), where it would be unique without the refused log.
    const std::vector<Log> logs{
        {"a.edi", "OK1AAA", "JO50LL", "144", {"260704 1410 OK1CCC 002 001 JO52LL"}}};
    const auto refused = std::get<RefusedLog>(
        readContestLog("c.edi", "[REG1TEST;1]\nPCall=OK1CCC\nPWWLo=JO52LL\n[QSORecords;0]\n"));
    std::vector<ContestLog> read{readLog(logs[0])};
    const ContestCheck check = checkContest(std::move(read), iaruRegion1Rules(), {&refused, 1});
    const StationCheck& a = stationIn(check, "a.edi");
    ASSERT_EQ(a.contacts.size(), 1u);
    EXPECT_EQ(a.contacts[0].outcome, Outcome::Unchecked);
    EXPECT_EQ(a.contacts[0].points, 223);
    EXPECT_EQ(stationIn(checkContest({readLog(logs[0])}, iaruRegion1Rules()), "a.edi")
                  .contacts[0]
                  .outcome,
              Outcome::Unique);
}

TEST(BustedCalls, AbsentSerialNumbersDoNotAgree) {
    // No serial number in any of the three logs. OK1BBC, which C heard too, is taken for A's
    // busted OK1BBB only when both serial numbers agree; numbers that are not there agree on
    // nothing, so A's contact stays unchecked (112 points, JO50LL to JO51LL) and B's is not in
    // A's log.
    const auto log = [](const std::string& file, const std::string& call,
                        const std::string& locator, const std::string& contact) {
        auto read = readContestLog(file, "[REG1TEST;1]\nTName=Verdicts\nPCall=" + call +
                                             "\nPWWLo=" + locator + "\nPBand=144\n" +
                                             "PSect=SINGLE\n[QSORecords;1]\n" + contact +
                                             "\n[END;" + call + "]\n");
        EXPECT_TRUE(std::holds_alternative<ContestLog>(read)) << file;
        return std::get<ContestLog>(std::move(read));
    };
    std::vector<ContestLog> logs;
    logs.push_back(log("a.edi", "OK1AAA", "JO50LL", "260704;1400;OK1BBC;1;59;;59;;;JO51LL;1;;;;"));
    logs.push_back(log("b.edi", "OK1BBB", "JO51LL", "260704;1400;OK1AAA;1;59;;59;;;JO50LL;1;;;;"));
    logs.push_back(log("c.edi", "OK1CCC", "JO52LL", "260704;1430;OK1BBC;1;59;;59;;;JO51LL;1;;;;"));
    const ContestCheck check = checkContest(std::move(logs), iaruRegion1Rules());
    const ContactCheck& a = stationIn(check, "a.edi").contacts.at(0);
    EXPECT_EQ(a.outcome, Outcome::Unchecked);
    EXPECT_EQ(a.points, 112);
    EXPECT_EQ(stationIn(check, "b.edi").contacts.at(0).outcome, Outcome::NotInLog);
}

}  // namespace
}  // namespace velmoro::check
