#include "logs/contest_report.h"

#include <gtest/gtest.h>

#include <string>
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
    return checkContest(std::move(logs));
}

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
    EXPECT_EQ(
        bandRanking(check.bands[0]),
        "section\trank\tcall\tclaimed\tchecked\tconfirmed\tnot in log\tbusted call\t"
        "wrong locator\twrong number\ttime mismatch\tunchecked\tunique\tbest DX call\t"
        "best DX WWL\tbest DX km\tfile\n"
        "MULTI <SCRIPT>ALERT('&')</SCRIPT>\t1\tOK1ZZZ\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t\t\t\t"
        "z.edi\n"
        "SINGLE\t1\tDL1EEE\t445\t445\t1\t0\t0\t0\t0\t0\t0\t0\tOK1AAA\tJO50LL\t444.80\ty.edi\n"
        "SINGLE\t1\tOK1AAA\t446\t445\t1\t0\t0\t0\t0\t0\t0\t1\tDL1EEE\tJO54LL\t444.80\tx.edi\n");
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

TEST(CheckSummary, CountsOutcomesPerBand) {
    EXPECT_EQ(checkSummary(reportContest()),
              "432 MHz: 3 logs, 3 contacts: 2 confirmed, 1 unique\n");
}

}  // namespace
}  // namespace velmoro::check
