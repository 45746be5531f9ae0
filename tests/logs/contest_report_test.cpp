#include "logs/contest_report.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace velmoro::check {
namespace {

// A 432 MHz contest of three stations, worked by hand: JO50LL and JO54LL are 4 degrees apart on
// one meridian, 444.8 km, 445 points; JO50LL to itself 0 km, 1 point.
ContestLog logOf(const char* file, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return std::get<ContestLog>(readContestLog(file, text));
}

ContestCheck reportContest() {
    std::vector<ContestLog> logs;
    logs.push_back(logOf("x.edi", {"[REG1TEST;1]", "PCall=OK1AAA", "PWWLo=JO50LL", "PSect=single",
                                   "PBand=432 MHz", "CQSOP=446", "[Remarks]", "[QSORecords;2]", "",
                                   "260704;1400;DL1EEE;1;59;001;59;001;;JO54LL;445;;;;",
                                   "260704;1410;SP1\t<B>;1;59;002;59;007;;JO50LL;1;;;;"}));
    logs.push_back(logOf("y.edi", {"[REG1TEST;1]", "PCall=DL1EEE", "PWWLo=JO54LL", "PSect=Single",
                                   "PBand=70cm", "CQSOP=445", "[Remarks]", "[QSORecords;1]", "",
                                   "260704;1400;OK1AAA;1;59;001;59;001;;JO50LL;445;;;;"}));
    logs.push_back(logOf("z.edi", {"[REG1TEST;1]", "PCall=OK1ZZZ", "PWWLo=JO50LL",
                                   "PSect=multi <script>alert('&')</script>", "PBand=432",
                                   "CQSOP=0", "[QSORecords;0]"}));
    return checkContest(std::move(logs), iaruRegion1Rules());
}

struct WordingCase {
    const char* name;
    Finding finding;
    const char* reason;
};

void PrintTo(const WordingCase& param, std::ostream* out) {
    *out << param.name;
}

class ReasonText : public ::testing::TestWithParam<WordingCase> {};

TEST_P(ReasonText, SaysTheFactsInTheReportsWords) {
    EXPECT_EQ(reasonText(GetParam().finding), GetParam().reason);
}

constexpr LogFacts DL1EEE{"DL1EEE", "dl1eee.edi", 0};
constexpr LogFacts OK1BBB_P{"OK1BBB/P", "ok1bbb.edi", 0};

/// A finding of the outcome with what `fill` sets.
template <typename Fill>
Finding finding(Outcome outcome, Fill fill) {
    Finding finding;
    finding.outcome = outcome;
    fill(finding);
    return finding;
}

INSTANTIATE_TEST_SUITE_P(
    Findings, ReasonText,
    ::testing::Values(
        WordingCase{"BothWrong",
                    finding(Outcome::WrongLocator,
                            [](Finding& f) {
                                f.otherLog = DL1EEE;
                                f.locator = Copy{"JO54LK", "JO54LL"};
                                f.number = Copy{"005", "001"};
                            }),
                    "received JO54LK, DL1EEE's PWWLo is JO54LL; received 005, DL1EEE sent 001"},
        WordingCase{"WrongNumberLocatorUnchecked",
                    finding(Outcome::WrongNumber,
                            [](Finding& f) {
                                f.otherLog = DL1EEE;
                                f.number = Copy{"5", "001"};
                                f.locatorUnchecked = true;
                            }),
                    "received 5, DL1EEE sent 001; DL1EEE's log names no PWWLo: locator not "
                    "checked"},
        WordingCase{"RightWhileTheOtherBustedAndMiscopied",
                    finding(Outcome::Confirmed,
                            [](Finding& f) {
                                f.otherLog = DL1EEE;
                                f.loggedAs = "OK1CCD";
                                f.bustedThere = true;
                                f.theirNumber = Copy{"004", "003"};
                                f.theirLocator = Copy{"JO52KL", "JO52LL"};
                            }),
                    "this station copied right; DL1EEE logged this station as OK1CCD, a busted "
                    "call there; DL1EEE copied 004 for 003; DL1EEE copied JO52KL for JO52LL"},
        WordingCase{"ConfirmedUnderAnotherSuffix",
                    finding(Outcome::Confirmed,
                            [](Finding& f) {
                                f.workedLog = OK1BBB_P;
                                f.suffixesAside = true;
                                f.otherLog = OK1BBB_P;
                                f.loggedAs = "OK1AAA/M";
                                f.duplicate = true;
                            }),
                    "both logs agree; calls compared without /P, /M, /A: the log is OK1BBB/P's; "
                    "OK1BBB/P logged this station as OK1AAA/M; a duplicate: 0 points"},
        WordingCase{"BustedCallOfAStationThatSentALog",
                    finding(Outcome::BustedCall,
                            [](Finding& f) {
                                f.station = "OK1AAA";
                                f.workedCall = "DL1EEF";
                                f.workedLog = LogFacts{"DL1EEF", "dl1eef.edi", 0};
                                f.otherLog = DL1EEE;
                                f.otherTime = "1451";
                                f.otherSent = "3";
                                f.charactersOff = 2;
                            }),
                    "DL1EEF's log holds no contact with OK1AAA at this time; DL1EEE (2 "
                    "characters off) logged it at 1451 and sent 3"},
        WordingCase{"TimesApart",
                    finding(Outcome::TimeMismatch,
                            [](Finding& f) {
                                f.otherLog = DL1EEE;
                                f.otherDate = "260704";
                                f.otherTime = "1430";
                                f.minutesApart = 11;
                                f.windowMinutes = 10;
                            }),
                    "DL1EEE logged it at 260704 1430, 11 minutes away (window 10)"},
        WordingCase{"TimeUnreadable",
                    finding(Outcome::TimeMismatch,
                            [](Finding& f) {
                                f.otherLog = DL1EEE;
                                f.otherDate = "260230";
                                f.otherTime = "1400";
                            }),
                    "DL1EEE logged it at 260230 1400, and the time of one of the two cannot be "
                    "read"},
        WordingCase{"NotInALogWithUnreadableLines",
                    finding(Outcome::NotInLog,
                            [](Finding& f) {
                                f.station = "OK1AAA";
                                f.workedLog = LogFacts{"DL1DDD", "dl1ddd.edi", 3};
                            }),
                    "DL1DDD's log holds no contact with OK1AAA; dl1ddd.edi has 3 unreadable "
                    "lines"},
        WordingCase{"Unique", finding(Outcome::Unique, [](Finding& f) { f.workedCall = "SP9XYZ"; }),
                    "no log from SP9XYZ, and no other contact with it"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StationReport, ListsEveryContactWithItsOutcomeAndEscapesTabs) {
    const ContestCheck check = reportContest();
    ASSERT_EQ(check.bands.size(), 1u);
    ASSERT_EQ(check.bands[0].stations[1].log.fileName, "x.edi");  // DL1EEE, OK1AAA, OK1ZZZ
    EXPECT_EQ(stationReport(check.bands[0], 1),
              "line\tdate\ttime\tcall\tsent RST\tsent number\treceived RST\treceived number\t"
              "received WWL\tkm\tclaimed points\tIARU points\tchecked points\toutcome\treason\t"
              "other file\tother line\n"
              "10\t260704\t1400\tDL1EEE\t59\t001\t59\t001\tJO54LL\t444.80\t445\t445\t445\t"
              "confirmed\tboth logs agree\ty.edi\t10\n"
              "11\t260704\t1410\tSP1\\t<B>\t59\t002\t59\t007\tJO50LL\t0.00\t1\t1\t0\tunique\t"
              "no log from SP1\\t<B>, and no other contact with it\t\t\n");
}

TEST(BandRanking, RanksBySectionThenCheckedPointsWithTiesSharingARank) {
    const ContestCheck check = reportContest();
    EXPECT_EQ(bandRanking(check.bands[0]),
              "section\trank\tcall\tclaimed\tchecked\tconfirmed\tnot in log\tbusted call\t"
              "wrong locator\twrong number\ttime mismatch\tunchecked\tunique\tbest DX call\t"
              "best DX WWL\tbest DX km\tfile\tduplicate\toutside the contest\tproblem line\n"
              "MULTI <SCRIPT>ALERT('&')</SCRIPT>\t1\tOK1ZZZ\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t\t\t\t"
              "z.edi\t0\t0\t0\n"
              "SINGLE\t1\tDL1EEE\t445\t445\t1\t0\t0\t0\t0\t0\t0\t0\tOK1AAA\tJO50LL\t444.80\ty."
              "edi\t0\t0\t0\n"
              "SINGLE\t1\tOK1AAA\t446\t445\t1\t0\t0\t0\t0\t0\t0\t1\tDL1EEE\tJO54LL\t444.80\tx."
              "edi\t0\t0\t0\n");
}

std::size_t occurrences(const std::string& text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

TEST(RankingPage, IsSelfContainedWithOneEscapedTablePerSection) {
    const std::string page = rankingPage(reportContest(), "Contest <432> & more");
    EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n"));
    EXPECT_NE(page.find("<title>Contest &lt;432&gt; &amp; more</title>"), std::string::npos);
    EXPECT_EQ(occurrences(page, "<table class=\"ranking\">"), 2u);
    EXPECT_NE(page.find("<h2>432 MHz, section MULTI &lt;SCRIPT&gt;ALERT(&#39;&amp;&#39;)&lt;/"
                        "SCRIPT&gt;</h2>"),
              std::string::npos);
    EXPECT_NE(page.find("<tr><td>1</td><td>DL1EEE</td><td>445</td><td>445</td>"),
              std::string::npos);
    // The sorting script is the page's own, and nothing is fetched from elsewhere.
    EXPECT_EQ(occurrences(page, "<script"), 1u);
    EXPECT_EQ(occurrences(page, "src="), 0u);
    EXPECT_EQ(occurrences(page, "href="), 0u);
    EXPECT_TRUE(page.ends_with("</html>\n"));
}

// Names come from calls and bands, so they are made safe, and a name taken already, case aside,
// gets a number: the page's and the rankings' names are given first.
TEST(ReportFiles, NamesEveryReportOnceInTheOrderWritten) {
    std::vector<ContestLog> logs;
    for (const auto& [call, band] : {std::pair{"OK1AAA/P", "144 MHz"},
                                     {"ok1aaa_p", "2m"},
                                     {"../X", "144"},
                                     {"ranking", "Band X"}}) {
        logs.push_back(logOf(
            "a.edi", {"[REG1TEST;1]", std::string("PCall=") + call, std::string("PBand=") + band}));
    }
    const ContestCheck check = checkContest(std::move(logs), iaruRegion1Rules());
    std::vector<std::string> names;
    for (const ReportFile& file : reportFiles(check)) {
        names.push_back(file.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"_._X_144MHz.tsv", "OK1AAA_P_144MHz.tsv",
                                               "OK1AAA_P_144MHz-2.tsv", "ranking_144MHz.tsv",
                                               "RANKING_BANDX-2.tsv", "ranking_BANDX.tsv",
                                               "ranking.html"}));
    EXPECT_EQ(reportFolderName(""), "contest");
    EXPECT_EQ(reportFolderName(".Sprint 2026/1"), "_Sprint_2026_1");
}

TEST(CheckSummary, CountsOutcomesPerBand) {
    EXPECT_EQ(checkSummary(reportContest()),
              "IARU Region 1 rules, period from the logs: 2026-07-04 14:00 to 2026-07-04 15:00 "
              "UTC\n432 MHz: 3 logs, 3 contacts: 2 confirmed, 1 unique\n");
}

}  // namespace
}  // namespace velmoro::check
