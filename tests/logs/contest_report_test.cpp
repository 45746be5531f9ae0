/*
 * Tests the report layer: tab-separated station reports and band rankings, the reason text of each
 * finding, self-contained HTML ranking and station pages, report file names, contest titles and
 * the one-line summary. Most tests build one small three-log contest with readContestLog and
 * checkContest in reportContest. scoredContest then overlays categories, multipliers and totals on
 * that contest. Each test compares the rendered text exactly or searches it with holds and
 * occurrences. The wording suite builds Finding values by hand, so reasonText is checked without
 * running a check.
 */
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
    // Each line gets a CRLF ending before the whole text goes to the reader in one piece.
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    // std::get throws if readContestLog returns its other alternative, so an unreadable fixture
    // fails the test instead of giving an empty log.
    return std::get<ContestLog>(readContestLog(file, text));
}

// The three band spellings "432 MHz", "70cm" and "432" must land on one band, as the report tests
// assert. The sections "single" and "Single" differ only by case. y.edi comes with a folder in its
// path, so the pages must show file names alone. z.edi has no contacts and an HTML-like section to
// test escaping.
ContestCheck reportContest() {
    std::vector<ContestLog> logs;
    logs.push_back(logOf("x.edi", {"[REG1TEST;1]", "PCall=OK1AAA", "PWWLo=JO50LL", "PSect=single",
                                   "PBand=432 MHz", "CQSOP=446", "[Remarks]", "[QSORecords;2]", "",
                                   "260704;1400;DL1EEE;1;59;001;59;001;;JO54LL;445;;;;",
                                   "260704;1410;SP1\t<B>;1;59;002;59;007;;JO50LL;1;;;;"}));
    logs.push_back(logOf(
        "logs/y.edi",
        {"[REG1TEST;1]", "PCall=DL1EEE", "PWWLo=JO54LL", "PSect=Single", "PBand=70cm", "CQSOP=445",
         "[Remarks]", "[QSORecords;1]", "", "260704;1400;OK1AAA;1;59;001;59;001;;JO50LL;445;;;;"}));
    logs.push_back(logOf("z.edi", {"[REG1TEST;1]", "PCall=OK1ZZZ", "PWWLo=JO50LL",
                                   "PSect=multi <script>alert('&')</script>", "PBand=432",
                                   "CQSOP=0", "[QSORecords;0]"}));
    // The logs are moved in, so the vector is empty after this call.
    return checkContest(std::move(logs), iaruRegion1Rules());
}

// One reasonText case: name becomes the test name suffix, finding is the input, and reason is the
// exact text expected.
struct WordingCase {
    const char* name;
    Finding finding;
    const char* reason;
};

// gtest finds this overload by argument-dependent lookup and prints a failing case by its name
// instead of its raw bytes.
void PrintTo(const WordingCase& param, std::ostream* out) {
    *out << param.name;
}

class ReasonText : public ::testing::TestWithParam<WordingCase> {};

TEST_P(ReasonText, SaysTheFactsInTheReportsWords) {
    EXPECT_EQ(reasonText(GetParam().finding), GetParam().reason);
}

// The third field is the count of unreadable lines, as the case with 3 shows in its expected
// wording.
constexpr LogFacts DL1EEE{"DL1EEE", "dl1eee.edi", 0};
constexpr LogFacts OK1BBB_P{"OK1BBB/P", "ok1bbb.edi", 0};

/// A finding of the outcome with what `fill` sets.
template <typename Fill>
Finding finding(Outcome outcome, Fill fill) {
    // Fields that fill does not set keep their defaults, so each case shows only what its wording
    // depends on.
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
                                // A Copy holds the received text first and the other log's text
                                // second, so the wording reads "received JO54LK … is JO54LL".
                                f.locator = Copy{"JO54LK", "JO54LL"};
                                f.number = Copy{"005", "001"};
                            }),
                    "received JO54LK, DL1EEE's PWWLo is JO54LL; received 005, DL1EEE sent 001"},
        WordingCase{"WrongNumberLocatorUnchecked",
                    finding(Outcome::WrongNumber,
                            [](Finding& f) {
                                f.otherLog = DL1EEE;
                                f.number = Copy{"5", "001"};
                                // The unchecked flag adds its own clause after the number clause,
                                // separated by a semicolon.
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
                                // For the other station's copies the order is what they copied,
                                // then what was sent: "copied 004 for 003".
                                f.theirNumber = Copy{"004", "003"};
                                f.theirLocator = Copy{"JO52KL", "JO52LL"};
                            }),
                    "this station copied right; DL1EEE logged this station as OK1CCD, a busted "
                    "call there; DL1EEE copied 004 for 003; DL1EEE copied JO52KL for JO52LL"},
        WordingCase{"ConfirmedUnderAnotherSuffix",
                    finding(Outcome::Confirmed,
                            [](Finding& f) {
                                f.workedLog = OK1BBB_P;
                                // suffixesAside adds the clause naming whose log it is, taken from
                                // workedLog's call.
                                f.suffixesAside = true;
                                f.otherLog = OK1BBB_P;
                                f.loggedAs = "OK1AAA/M";
                                // duplicate appends "a duplicate: 0 points" after the other
                                // clauses.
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
                                // charactersOff appears in parentheses after the other log's call.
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
                                // 11 minutes apart against a window of 10 makes the contact a
                                // mismatch, and both numbers appear in the wording.
                                f.minutesApart = 11;
                                f.windowMinutes = 10;
                            }),
                    "DL1EEE logged it at 260704 1430, 11 minutes away (window 10)"},
        WordingCase{"TimeUnreadable",
                    finding(Outcome::TimeMismatch,
                            [](Finding& f) {
                                f.otherLog = DL1EEE;
                                // minutesApart and windowMinutes keep their defaults here, and the
                                // wording gives no distance but says one time cannot be read.
                                f.otherDate = "260230";
                                f.otherTime = "1400";
                            }),
                    "DL1EEE logged it at 260230 1400, and the time of one of the two cannot be "
                    "read"},
        WordingCase{"NotInALogWithUnreadableLines",
                    finding(Outcome::NotInLog,
                            [](Finding& f) {
                                f.station = "OK1AAA";
                                // A not-in-log names the file, not the call, when it reports the
                                // unreadable line count.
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
    // Index 1 is the x.edi station, which worked both a logged station and a unique call.
    ASSERT_EQ(check.bands[0].stations[1].log.fileName, "x.edi");  // DL1EEE, OK1AAA, OK1ZZZ
    // In the TSV the tab inside the call is written as a backslash and t, so the column count
    // stays fixed, while "<B>" stays raw. The unique keeps 1 IARU point but 0 checked points under
    // the default costs. The other file column keeps y.edi's folder, and the unique leaves both
    // other columns empty.
    EXPECT_EQ(stationReport(check.bands[0], 1),
              "line\tdate\ttime\tcall\tsent RST\tsent number\treceived RST\treceived number\t"
              "received WWL\tkm\tclaimed points\tIARU points\tchecked points\toutcome\treason\t"
              "other file\tother line\n"
              "10\t260704\t1400\tDL1EEE\t59\t001\t59\t001\tJO54LL\t444.80\t445\t445\t445\t"
              "confirmed\tboth logs agree\tlogs/y.edi\t10\n"
              "11\t260704\t1410\tSP1\\t<B>\t59\t002\t59\t007\tJO50LL\t0.00\t1\t1\t0\tunique\t"
              "no log from SP1\\t<B>, and no other contact with it\t\t\n");
}

/// The fixture with the totals and categories a contest's rules would give: DL1EEE's points
/// doubled by two multipliers, OK1ZZZ in no category, so ranked by its section.
ContestCheck scoredContest() {
    ContestCheck check = reportContest();
    for (StationCheck& station : check.bands[0].stations) {
        // An empty category makes the ranking group the third station by its section instead.
        station.category = station.log.call == "OK1ZZZ" ? "" : "Single";
        station.categoryOrder = 0;
        station.checkedMultipliers = station.log.call == "DL1EEE" ? 2 : 1;
        // 445 points times 2 multipliers gives 890 for the y.edi station, and 445 × 1 gives 445
        // for the x.edi one.
        station.checkedTotal = station.checkedPoints * station.checkedMultipliers;
    }
    return check;
}

// Sections are upper-cased, so "single" and "Single" rank together under SINGLE. The row ends with
// category, checked total and multipliers, and the x.edi station counts its one unique.
TEST(BandRanking, RanksByCategoryThenCheckedTotalWithTiesSharingARank) {
    ContestCheck check = scoredContest();
    const std::string header =
        "section\trank\tcall\tclaimed\tchecked\tconfirmed\tnot in log\tbusted call\t"
        "wrong locator\twrong number\ttime mismatch\tunchecked\tunique\tbest DX call\t"
        "best DX WWL\tbest DX km\tfile\tduplicate\toutside the contest\tproblem line\t"
        "category\tchecked total\tmultipliers\n";
    const std::string multi =
        "MULTI <SCRIPT>ALERT('&')</SCRIPT>\t1\tOK1ZZZ\t0\t0\t0\t0\t0\t0\t0\t0\t"
        "0\t0\t\t\t\tz.edi\t0\t0\t0\t\t0\t1\n";
    // Equal points, but DL1EEE's total is twice OK1AAA's.
    EXPECT_EQ(bandRanking(check.bands[0]),
              header + multi +
                  "SINGLE\t1\tDL1EEE\t445\t445\t1\t0\t0\t0\t0\t0\t0\t0\tOK1AAA\tJO50LL\t444.80\t"
                  "logs/y.edi\t0\t0\t0\tSingle\t890\t2\n"
                  "SINGLE\t2\tOK1AAA\t446\t445\t1\t0\t0\t0\t0\t0\t0\t1\tDL1EEE\tJO54LL\t444.80\t"
                  "x.edi\t0\t0\t0\tSingle\t445\t1\n");
    // Dropping the y.edi station to 445 ties the two totals, and both then show rank 1 with no
    // rank 2.
    check.bands[0].stations[0].checkedMultipliers = 1;  // DL1EEE
    check.bands[0].stations[0].checkedTotal = 445;
    EXPECT_EQ(bandRanking(check.bands[0]),
              header + multi +
                  "SINGLE\t1\tDL1EEE\t445\t445\t1\t0\t0\t0\t0\t0\t0\t0\tOK1AAA\tJO50LL\t444.80\t"
                  "logs/y.edi\t0\t0\t0\tSingle\t445\t1\n"
                  "SINGLE\t1\tOK1AAA\t446\t445\t1\t0\t0\t0\t0\t0\t0\t1\tDL1EEE\tJO54LL\t444.80\t"
                  "x.edi\t0\t0\t0\tSingle\t445\t1\n");
}

std::size_t occurrences(const std::string& text, std::string_view part) {
    std::size_t count = 0;
    // The search restarts one past each match, so overlaps count: "aa" occurs twice in "aaa". An
    // empty part matches at every position, giving size + 1.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

bool holds(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

/// Every tag and attribute that could fetch from elsewhere or run someone else's script.
void expectSelfContained(const std::string& page) {
    // The page must start with the doctype, html, head and charset lines in this exact order and
    // spacing.
    EXPECT_TRUE(
        page.starts_with("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta "
                         "charset=\"utf-8\">\n"));
    EXPECT_TRUE(page.ends_with("</html>\n"));
    EXPECT_EQ(occurrences(page, "<script"), 1u);  // the page's own sorting
    EXPECT_EQ(occurrences(page, "src="), 0u);
    EXPECT_EQ(occurrences(page, "<link"), 0u);
    // Only absolute http links are counted, so relative links such as ranking.html and a station's
    // page pass.
    EXPECT_EQ(occurrences(page, "href=\"http"), 0u);
    EXPECT_EQ(occurrences(page, "url("), 0u);
}

TEST(RankingPage, TellsTheContestItsRulesAndEveryLogBesideTheRanking) {
    ContestCheck check = scoredContest();
    // 2026-07-04 14:00 and so on, in minutes since 2000-01-01 00:00 UTC, counted by a calendar
    // program; the second period spans a leap day.
    check.rules.periods = {{13941480, 13942920}, {14813250, 14813310}};
    // The fields are kind, classes, base and per-ring, as the wording shows: base 2 in the own
    // large square and 1 more per ring.
    check.rules.points = {PointsRule::Kind::LargeSquareRings, {}, 2, 1};
    check.rules.multipliers.largeSquares = true;
    check.rules.multipliers.bandWeight = true;
    check.rules.fromFile = true;
    // Each band has a key, its spellings and a multiplier; the page lists the bands from the rules
    // even with no logs on them.
    check.rules.bands = {{"144 MHz", {"144"}, 1}, {"432 MHz", {"432"}, 3}};
    // A penalty of 1 shows up twice: the legend says "taken off once" and the costs line says "1
    // time more".
    check.rules.costs.notInLogPenalty = 1;
    check.rules.costs.uniquesCount = true;
    // Fields: the file left out, its call, its band and the later file used instead; only file
    // names may reach the page.
    check.leftOut.push_back({"logs/a.edi", "OK1AAA", "432 MHz", "logs/b.edi"});
    check.setAside.push_back({"old/december.edi", "DL1EEE", "432 MHz"});
    // The title holds characters that the title and h1 must escape. The one refused file names a
    // folder that must not show.
    const ReportContext context{"Contest <432> & more", {{"in/notes.edi", "", "not an EDI log"}}};
    // rankingPage takes the report file names so its links match the files written.
    const std::string page = rankingPage(check, reportFiles(check), context);
    expectSelfContained(page);
    EXPECT_TRUE(holds(page, "<title>Contest &lt;432&gt; &amp; more</title>"));
    EXPECT_TRUE(holds(page, "<h1>Contest &lt;432&gt; &amp; more</h1>"));
    EXPECT_TRUE(holds(page,
                      "Period: 2026-07-04 14:00 to 2026-07-05 14:00 and 2028-02-29 23:30 "
                      "to 2028-03-01 00:30 UTC."));
    EXPECT_TRUE(holds(page, "Bands: 144 MHz, 432 MHz."));  // the rules', with logs or none
    // Two tables: one for the section group of the station with no category and one for the Single
    // category.
    EXPECT_EQ(occurrences(page, "<table class=\"ranking sortable\">"), 2u);
    EXPECT_TRUE(holds(page,
                      "<h2>432 MHz, section MULTI &lt;SCRIPT&gt;ALERT(&#39;&amp;&#39;)&lt;/"
                      "SCRIPT&gt;</h2>"));
    // The category heading uses the category name as the rules give it, not upper-cased like a
    // section.
    EXPECT_TRUE(holds(page, "<h2>432 MHz, category Single</h2>"));
    // Rank, call linked to its page, claimed, checked total, the cut in percent (a checked total
    // above the claimed one is a negative cut: 445 claimed, 890 checked).
    EXPECT_TRUE(holds(page,
                      "<tr><td class=\"n\">1</td><td class=\"c\"><a "
                      "href=\"DL1EEE_432MHz.html\">DL1EEE</a></td><td class=\"n\">445</td>"
                      "<td class=\"n\">890</td><td class=\"n\">-100.0</td><td "
                      "class=\"n\">1</td>"));
    // 1 of 446 is 0.22 %.
    EXPECT_TRUE(holds(page,
                      "OK1AAA</a></td><td class=\"n\">446</td><td class=\"n\">445</td><td "
                      "class=\"n\">0.2</td>"));
    // The best DX cell joins call and locator, followed by the distance with two decimals.
    EXPECT_TRUE(holds(page, "<td class=\"c\">DL1EEE JO54LL</td><td class=\"n\">444.80</td></tr>"));
    // The legend names all eleven outcomes with their scores under these costs.
    EXPECT_EQ(occurrences(page, "<th title=\""), 22u);
    EXPECT_TRUE(holds(page,
                      "<td>NIL</td><td class=\"c\">not in log</td><td>the other station&#39;s "
                      "log holds no such contact</td><td>0 points, and its points taken off "
                      "once</td>"));
    // With uniquesCount set, the unique row of the legend says the contact keeps its points.
    EXPECT_TRUE(holds(page,
                      "<td class=\"c\">unique</td><td>the other station sent no log, and no "
                      "other log holds its call</td><td>its points</td>"));
    // The legend also covers lines that could not be read.
    EXPECT_TRUE(holds(page, "<td class=\"c\">problem line</td>"));
    EXPECT_TRUE(holds(page,
                      "<li>Points of a contact: 2 in one&#39;s own large square (such as "
                      "JO70), and 1 more for each ring of large squares farther out.</li>"));
    EXPECT_TRUE(holds(page,
                      "<li>Multipliers: the large squares (such as JO70) worked on each "
                      "band, and each band&#39;s own multiplier (144 MHz x1, 432 MHz x3); "
                      "the total is the points times the multipliers.</li>"));
    EXPECT_TRUE(holds(page, "<li>From the contest&#39;s rules file.</li>"));
    // The costs sentence grows by one clause for each cost that is set.
    EXPECT_TRUE(holds(page,
                      "<li>Costs: a contact that is not confirmed scores 0; a not-in-log "
                      "costs its points 1 time more; penalties beyond the points earned leave "
                      "a total below 0, not multiplied; a unique call keeps its points.</li>"));
    // The window is the default rules' 10 minutes, since this test never changes windowMinutes.
    EXPECT_TRUE(holds(page,
                      "<li>Time window: two logs&#39; times of one contact may be up to 10 "
                      "minutes apart.</li>"));
    // Logs by their file names, never by the folders they came from.
    EXPECT_TRUE(holds(page,
                      "<li>a.edi (OK1AAA, 432 MHz): the station sent a later log, b.edi, "
                      "which is used</li>"));
    EXPECT_TRUE(holds(page,
                      "<li>december.edi (DL1EEE, 432 MHz): no contact in the contest's "
                      "period, a log of another contest</li>"));
    EXPECT_TRUE(holds(page, "<h2>Logs refused</h2>\n<ul>\n<li>notes.edi: not an EDI log</li>"));
    // The TSV keeps y.edi's folder, but no folder may appear anywhere in the page.
    EXPECT_FALSE(holds(page, "logs/"));
    EXPECT_FALSE(holds(page, "old/"));
}

TEST(RankingPage, NamesTheDefaultRulesAndAnUnknownPeriod) {
    ContestCheck check = reportContest();
    check.rules.periods.clear();  // as when no contact has a time that can be read
    // With an empty context the page falls back to the title "Contest check".
    const std::string page = rankingPage(check, reportFiles(check), ReportContext{});
    EXPECT_TRUE(holds(page, "<title>Contest check</title>"));
    EXPECT_TRUE(holds(page, "Period: not known: no contact has a time that can be read."));
    EXPECT_TRUE(holds(page,
                      "<li>IARU Region 1 VHF rules (no rules file given), over the period "
                      "the logs&#39; contacts show.</li>"));
    EXPECT_TRUE(holds(page,
                      "<li>Points of a contact: one point for each kilometre commenced "
                      "(IARU).</li>"));
    EXPECT_TRUE(holds(page, "<li>Multipliers: none; the total is the points.</li>"));
    // Each section of logs left out, set aside or refused is written only when its list holds an
    // entry.
    EXPECT_FALSE(holds(page, "Logs left out"));
    EXPECT_FALSE(holds(page, "Logs set aside"));
    EXPECT_FALSE(holds(page, "Logs refused"));
}

TEST(RankingPage, SaysFixedPointsNeedTwoLocators) {
    ContestCheck check = reportContest();
    // A fixed-points rule with per-ring 0, so the wording names only the base of 2.
    check.rules.points = {PointsRule::Kind::Fixed, {}, 2, 0};
    const std::string page = rankingPage(check, reportFiles(check), ReportContext{});
    EXPECT_TRUE(holds(page,
                      "<li>Points of a contact: 2 for every contact with two valid "
                      "locators.</li>"));
    // Under the default costs there are no penalty clauses, and a unique scores 0.
    EXPECT_TRUE(holds(page,
                      "<li>Costs: a contact that is not confirmed scores 0; a unique call "
                      "scores 0.</li>"));
}

TEST(StationPage, ShowsEveryContactWithTheOtherLogsLine) {
    const ContestCheck check = scoredContest();
    ASSERT_EQ(check.bands[0].stations[1].log.call, "OK1AAA");
    // The arguments are the band index, then the station index within that band.
    const std::string page = stationPage(check, 0, 1, ReportContext{"Sprint", {}});
    expectSelfContained(page);
    // The title joins call, band and contest title with an en dash.
    EXPECT_TRUE(holds(page, "<title>OK1AAA, 432 MHz – Sprint</title>"));
    EXPECT_TRUE(holds(page, "<a href=\"ranking.html\">Back to the ranking</a>"));
    // The section is shown as the log wrote it, lower case, while the ranking upper-cases it. The
    // cut is 1 of 446 claimed, shown to one decimal.
    EXPECT_TRUE(holds(page,
                      "<dt>Locator</dt><dd>JO50LL</dd>\n<dt>Section</dt><dd>single</dd>\n"
                      "<dt>Category</dt><dd>Single</dd>\n<dt>File</dt><dd>x.edi</dd>\n"
                      "<dt>Claimed total</dt><dd>446</dd>\n<dt>Checked points</dt><dd>445"
                      "</dd>\n<dt>Multipliers</dt><dd>1</dd>\n<dt>Checked total</dt><dd>445"
                      "</dd>\n<dt>Cut by the check</dt><dd>0.2 %</dd>\n<dt>Contacts</dt><dd>"
                      "2: 1 confirmed, 1 unique</dd>\n<dt>Best DX</dt><dd>DL1EEE JO54LL, "
                      "444.80 km</dd>\n"));
    // The other log's line by its file name and the contact as that log holds it.
    EXPECT_TRUE(holds(page,
                      "<tr class=\"kept\"><td>10</td><td>260704</td><td>1400</td><td>"
                      "DL1EEE</td><td>59 001</td><td>59 001</td><td>JO54LL</td><td>444.80"
                      "</td><td>445</td><td>445</td><td>confirmed</td><td>both logs agree<br>"
                      "<span class=\"other\">y.edi line 10: <span class=\"f\">260704 1400 OK1AAA "
                      "59 001 59 001 JO50LL</span></span></td></tr>"));
    // A contact that scores nothing gets the "lost" row class. In HTML the tab stays a real tab,
    // but the angle brackets are escaped.
    EXPECT_TRUE(holds(page,
                      "<tr class=\"lost\"><td>11</td><td>260704</td><td>1410</td><td>SP1\t"
                      "&lt;B&gt;</td>"));
    EXPECT_TRUE(holds(page,
                      "<td>unique</td><td>no log from SP1\t&lt;B&gt;, and no other contact "
                      "with it</td></tr>"));
}

// Names come from calls and bands, so they are made safe, and a name taken already, case aside,
// gets a number, a station's report and page the same: the page's and the rankings' names are
// given first.
TEST(ReportFiles, NamesEveryReportOnceInTheOrderWritten) {
    // Three of the bands read as 144 MHz and "Band X" stays a band of its own.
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
    // Calls and bands are upper-cased and their spaces dropped. "ok1aaa_p" therefore meets
    // "OK1AAA/P" once the slash becomes an underscore, and takes "-2". The station "ranking" in
    // BANDX meets the band ranking "ranking_BANDX" case aside, and that name was given first.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "_._X_144MHz.tsv", "_._X_144MHz.html", "OK1AAA_P_144MHz.tsv",
                         "OK1AAA_P_144MHz.html", "OK1AAA_P_144MHz-2.tsv", "OK1AAA_P_144MHz-2.html",
                         "ranking_144MHz.tsv", "RANKING_BANDX-2.tsv", "RANKING_BANDX-2.html",
                         "ranking_BANDX.tsv", "ranking.html"}));
    // An empty name gives "contest", and a leading dot, spaces and slashes each become an
    // underscore.
    EXPECT_EQ(reportFolderName(""), "contest");
    EXPECT_EQ(reportFolderName(".Sprint 2026/1"), "_Sprint_2026_1");
    // fileNameOf keeps what follows the last slash, or the whole text when there is none.
    EXPECT_EQ(fileNameOf("logs/2026/ok1aaa.edi"), "ok1aaa.edi");
    EXPECT_EQ(fileNameOf("ok1aaa.edi"), "ok1aaa.edi");
}

struct TitleCase {
    const char* name;
    std::string rulesName;
    std::vector<std::string> contestNames;
    std::string title;
};

void PrintTo(const TitleCase& param, std::ostream* out) {
    *out << param.name;
}

class ContestTitle : public ::testing::TestWithParam<TitleCase> {};

// A non-empty rules name wins. Otherwise the most frequent contest name among the logs is used,
// with empty names left out. In TieFirstByText the two empty names outnumber each real one, yet
// "Activity" still wins.
TEST_P(ContestTitle, ComesFromTheRulesElseFromMostLogs) {
    ContestRules rules = iaruRegion1Rules();
    rules.name = GetParam().rulesName;
    EXPECT_EQ(contestTitle(rules, GetParam().contestNames), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(
    Titles, ContestTitle,
    ::testing::Values(TitleCase{"RulesName", "VHF Contest", {"Sprint", "Sprint"}, "VHF Contest"},
                      TitleCase{"MostLogs", "", {"B Sprint", "A Sprint", "B Sprint"}, "B Sprint"},
                      // Two names as common: the first by text, in whatever order the logs came.
                      TitleCase{"TieFirstByText", "", {"Sprint", "", "", "Activity"}, "Activity"},
                      TitleCase{"TieOtherOrder", "", {"Activity", "Sprint"}, "Activity"},
                      TitleCase{"NoName", "", {"", ""}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CheckSummary, CountsOutcomesPerBand) {
    // Three contacts: two from x.edi and one from y.edi. The period comes from the contacts' times
    // because the default rules name none.
    EXPECT_EQ(checkSummary(reportContest()),
              "IARU Region 1 rules, period from the logs: 2026-07-04 14:00 to 2026-07-04 15:00 "
              "UTC\n432 MHz: 3 logs, 3 contacts: 2 confirmed, 1 unique\n");
}

}  // namespace
}  // namespace velmoro::check
