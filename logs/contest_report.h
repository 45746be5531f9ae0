// The reports of a contest check, as text: a tab-separated file and an HTML page of each
// station's contacts, a tab-separated ranking per band, one HTML page with every band's ranking,
// and a short summary.
// In tab-separated text a backslash, tab, line feed or carriage return inside a field is written
// as \\, \t, \n or \r, so every row stays one line of the same columns.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "logs/contest_check.h"

namespace velmoro::check {

/// A finding in words, as the station reports give its reason: what decided the outcome, then
/// what the other side copied wrong, then notes, each after "; ".
std::string reasonText(const Finding& finding);

/// One station's contacts, one row each after a header row: line, date, time, call, sent RST,
/// sent number, received RST, received number, received WWL, km (contest distance, empty when
/// the contact scores no points by the IARU rule), claimed points, IARU points, checked points,
/// outcome, reason, other file, other line (both empty without a matching contact).
std::string stationReport(const BandCheck& band, std::size_t station);

/// The band's ranking, one row per station after a header row, by category (in the rules' order,
/// the other category last; the section upper-cased where the category is empty), then checked
/// total and checked points (most first), then call: section, rank in the category (equal totals
/// and points share it), call, claimed, checked points, one count per outcome, best DX call, WWL
/// and km, file, then the category, the checked total and the multipliers.
std::string bandRanking(const BandCheck& band);

/// What the pages tell beyond the check itself.
struct ReportContext {
    std::string title;                ///< contestTitle(); empty: the pages say "Contest check"
    std::vector<RefusedLog> refused;  ///< in the order read
};

/// One report of a check and the name of its file.
struct ReportFile {
    enum class Kind { Station, StationPage, Ranking, Page };
    std::string name;  ///< unique among the check's reports, also where case does not count
    Kind kind = Kind::Page;
    std::size_t band = 0;     ///< index in the check's bands: a station report or a ranking
    std::size_t station = 0;  ///< index in that band's stations: a station report
};

/// Every report of a check in the order they are written: per band each station's
/// (CALL_BAND.tsv, then its page CALL_BAND.html) then the band's ranking (ranking_BAND.tsv), and
/// last the page (ranking.html). BAND is the band key without blanks ("144MHz"); a name taken
/// already, case aside, gets "-2", "-3", ... before its extension, the station's two files the
/// same; the page's, then the rankings', then the stations' names are given first.
std::vector<ReportFile> reportFiles(const ContestCheck& check);

/// A self-contained HTML page (no script or style from outside, UTF-8): the contest's name,
/// period, bands and rules in words, a legend of the outcomes, one table per band and category
/// in the order of bandRanking, sortable by clicking a column header, each call linked to its
/// station page (named as in `files`), then the logs left out, set aside and refused. Files are
/// named without their folder; every text from the logs is escaped.
std::string rankingPage(const ContestCheck& check, const std::vector<ReportFile>& files,
                        const ReportContext& context);

/// One station's page of a band: the log's facts and totals, then every contact with its
/// outcome, the reason and the other log's line as logged there, and a link to ranking.html.
std::string stationPage(const ContestCheck& check, std::size_t band, std::size_t station,
                        const ReportContext& context);

/// The text of one report of `files` (reportFiles(check)).
std::string reportText(const ContestCheck& check, const std::vector<ReportFile>& files,
                       const ReportFile& file, const ReportContext& context);

/// The contest's title: the rules' name, else the TName most logs carry (of two as common, the
/// first by text), else empty. `contestNames` holds every log's TName, empty where it has none.
std::string contestTitle(const ContestRules& rules, const std::vector<std::string>& contestNames);

/// A path without its folders: what the pages show of a log's file.
std::string_view fileNameOf(std::string_view path);

/// A text as a file name: letters, digits and . , + - kept, every other byte '_', and no leading
/// '.', so that no call, band or contest name can reach another folder or hide the file.
std::string safeFileName(std::string_view text);

/// The reports' folder named after the contest (its title), "contest" when it has none.
std::string reportFolderName(std::string_view contestName);

/// A few lines for a terminal: per band the logs and the contacts by outcome, then each log
/// left out and which was used instead.
std::string checkSummary(const ContestCheck& check);

}  // namespace velmoro::check
