/*
 * Turns a finished contest check into report files and texts: tab-separated station and band
 * tables, HTML pages, the reason each contact got its outcome, and a short summary. reportFiles
 * first decides every file's name and what it holds, and reportText then builds any one file from
 * the check and that list. The ranking page links to the station pages by the names in that list,
 * and each station page links back to "ranking.html", the name reportFiles always claims first.
 * The reasons come from findingOf's facts through appendReason, so the station table, the station
 * page and other callers share one wording.
 */
#include "logs/contest_report.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "core/figures.h"
#include "logs/log_text.h"
#include "logs/log_time.h"

namespace velmoro::check {

namespace {

// reportFolderName passes this through safeFileName like any TName, so a contest with no name
// still gets a folder.
constexpr std::string_view NAMELESS_CONTEST = "contest";  // the folder when no log has a TName

/// A field of tab-separated text: the characters that would break the row escaped.
void appendField(std::string& out, std::string_view text) {
    // The backslash is escaped too, so a reader can tell an escaped tab from a real backslash
    // followed by "t": a field a<TAB>b becomes a\tb, and a field a\b becomes a\\b.
    for (const char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
}

/// Appends fields separated by tabs and ends the row.
void appendRow(std::string& out, std::initializer_list<std::string_view> fields) {
    // No tab before the first field, so a row of n fields has exactly n - 1 tabs.
    bool first = true;
    for (const std::string_view field : fields) {
        if (!first) {
            out += '\t';
        }
        first = false;
        appendField(out, field);
    }
    out += '\n';
}

// One row of a band's ranking: station indexes band.stations, and rank stays 0 until ranked() sets
// it.
struct RankedStation {
    std::size_t station;
    std::string section;  ///< PSect upper-cased: sections differ only in their letters' case
    std::string group;    ///< the category, or the section where the check named none
    std::size_t rank;
};

// Orders the band's stations for a ranking and numbers them within each group (category, or
// upper-cased section when the check named no category). The sort keeps each group's rows
// together, so the numbering loop can restart wherever the group text changes.
std::vector<RankedStation> ranked(const BandCheck& band) {
    std::vector<RankedStation> rows;
    for (std::size_t s = 0; s < band.stations.size(); ++s) {
        const StationCheck& station = band.stations[s];
        std::string section = logtext::upperCase(station.log.section);
        std::string group = station.category.empty() ? section : station.category;
        rows.push_back({s, std::move(section), std::move(group), 0});
    }
    // A station's score for ordering and ties: the checked total first, then the checked points to
    // split equal totals.
    const auto score = [&](const RankedStation& row) {
        const StationCheck& station = band.stations[row.station];
        return std::make_pair(station.checkedTotal, station.checkedPoints);
    };
    // Categories in the rules' order, the other last; stations are ordered by call already, and
    // their index breaks every tie.
    std::sort(rows.begin(), rows.end(), [&](const RankedStation& a, const RankedStation& b) {
        const auto [totalA, pointsA] = score(a);
        const auto [totalB, pointsB] = score(b);
        const std::size_t orderA = band.stations[a.station].categoryOrder;
        const std::size_t orderB = band.stations[b.station].categoryOrder;
        // Totals and points are negated so that the highest comes first while the tuple still
        // compares ascending; the station index last makes the order fully determined.
        return std::make_tuple(orderA, std::string_view(a.group), -totalA, -pointsA, a.station) <
               std::make_tuple(orderB, std::string_view(b.group), -totalB, -pointsB, b.station);
    });
    // Ranks are counted from the start of each group, and equal scores share a rank with the next
    // rank skipped: totals 500, 500, 300 in one group give ranks 1, 1, 3.
    std::size_t groupStart = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0 && rows[i - 1].group != rows[i].group) {
            groupStart = i;
        }
        // The first row of a group is never tied, since i equals groupStart there, so a tie never
        // reaches into the previous group.
        const bool tied = i > groupStart && score(rows[i - 1]) == score(rows[i]);
        rows[i].rank = tied ? rows[i - 1].rank : i - groupStart + 1;
    }
    return rows;
}

/// Appends the text with the characters that mean something in HTML escaped.
void appendHtml(std::string& out, std::string_view text) {
    // Most texts hold none of them: the runs between are appended whole, not byte by byte.
    const auto special = [](char c) {
        // The five characters that could end an attribute or start markup; both quote kinds are
        // escaped, so the text is fit for a double- or single-quoted attribute as well as for
        // element content.
        return c == '&' || c == '<' || c == '>' || c == '"' || c == '\'';
    };
    // Each pass appends the plain run before the next special character and then its entity: "a<b"
    // appends "a", then "&lt;", then "b" after the loop.
    auto from = text.begin();
    for (auto at = std::find_if(from, text.end(), special); at != text.end();
         at = std::find_if(from, text.end(), special)) {
        out.append(from, at);
        switch (*at) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
        }
        // Skips the escaped character; the next search starts right after it.
        from = at + 1;
    }
    out.append(from, text.end());
}

/// A band's part of a file name: its key without blanks ("144MHz", "1,3GHz").
std::string bandPart(std::string_view bandKey) {
    // Blanks go first, then safeFileName replaces anything else it does not keep: "1,3 GHz" gives
    // "1,3GHz", and "2 m" gives "2m".
    std::string compact;
    for (const char c : bandKey) {
        if (c != ' ') {
            compact += c;
        }
    }
    return safeFileName(compact);
}

/// Appends "; " and the parts.
void addNote(std::string& text, std::initializer_list<std::string_view> parts) {
    // The separator comes before the parts, so a note is meant to follow text that is already
    // there.
    text += "; ";
    for (const std::string_view part : parts) {
        text += part;
    }
}

// Like addNote but with no separator, for the first words of a reason.
void append(std::string& text, std::initializer_list<std::string_view> parts) {
    for (const std::string_view part : parts) {
        text += part;
    }
}

/// Why the other log's PWWLo could not judge this side's copy, when it could not.
void appendLocatorUnchecked(std::string& text, const Finding& finding, std::string_view otherCall) {
    // Three cases of a locator that could not be judged, told apart by what the other log's header
    // held: no PWWLo, two PWWLo that disagree, or one that the check could not read as a locator.
    if (finding.locatorUnchecked) {
        if (finding.otherLocator.empty()) {
            addNote(text, {otherCall, "'s log names no PWWLo: locator not checked"});
        } else if (!finding.otherSecondLocator.empty()) {
            addNote(text, {otherCall, "'s log names two locators, ", finding.otherLocator, " and ",
                           finding.otherSecondLocator, ": locator not checked"});
        } else {
            addNote(text, {otherCall, "'s log names PWWLo ", finding.otherLocator,
                           ", which is no locator: locator not checked"});
        }
    }
}

/// This side's copy against the other log: its wrong locator, its wrong number, or nothing.
void appendOwnMistakes(std::string& text, const Finding& finding, std::string_view otherCall) {
    // Builds the start of a wrong-locator or wrong-number reason: each wrong copy is written as
    // what this side received against what the other log shows, joined by "; " when both were
    // wrong.
    if (finding.locator) {
        append(text, {"received ", finding.locator->copied, ", ", otherCall, "'s PWWLo is ",
                      finding.locator->sent});
    }
    if (finding.number) {
        if (finding.locator) {
            text += "; ";
        }
        append(text, {"received ", finding.number->copied, ", ", otherCall, " sent ",
                      finding.number->sent});
    }
    appendLocatorUnchecked(text, finding, otherCall);
}

/// A moment the check counts in minutes since 2000-01-01 as "2026-07-04 14:00".
std::string momentText(long minutes) {
    // The Unix time of 2000-01-01 00:00 UTC, the start the check counts its minutes from; 0
    // minutes maps to exactly this second.
    constexpr logs::UtcSeconds START_OF_2000 = 946'684'800;
    constexpr logs::UtcSeconds SECONDS_PER_MINUTE = 60;
    const logs::UtcSeconds moment = START_OF_2000 + minutes * SECONDS_PER_MINUTE;
    const std::string date = logs::dateText(moment);
    const std::string time = logs::timeText(moment);
    // The slicing expects dateText to give YYYYMMDD and timeText to start with HHMM. Example: 60
    // minutes gives 946'688'400 seconds, shown as "2000-01-01 01:00".
    return date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6, 2) + " " +
           time.substr(0, 2) + ":" + time.substr(2, 2);
}

/// "2026-05-02 14:00 to 2026-05-03 14:00 UTC", periods joined by "and".
std::string periodsText(std::span<const Period> periods) {
    // Each period is "from to to"; two periods read "A to B and C to D UTC", with the zone written
    // once at the end.
    std::string text;
    for (const Period& period : periods) {
        if (!text.empty()) {
            text += " and ";
        }
        text += momentText(period.from) + " to " + momentText(period.to);
    }
    return text + " UTC";
}

// The outcomes the ranking has counted from the start stand before best DX; later ones are
// appended after the file, so that the columns people already read stay where they were.
constexpr std::size_t FIRST_OUTCOMES = 8;

/// The columns of a ranking, for the tab-separated file and the page alike.
std::vector<std::string> rankingHeader() {
    // 23 columns in all: 5 leading, the first 8 outcomes, 4 best-DX and file columns, the 3 later
    // outcomes, then 3 more. rankingRow must push its cells in exactly this order.
    std::vector<std::string> header{"section", "rank", "call", "claimed", "checked"};
    for (std::size_t i = 0; i < FIRST_OUTCOMES; ++i) {
        header.emplace_back(outcomeName(ALL_OUTCOMES[i]));
    }
    for (const char* column : {"best DX call", "best DX WWL", "best DX km", "file"}) {
        header.emplace_back(column);
    }
    for (std::size_t i = FIRST_OUTCOMES; i < OUTCOME_COUNT; ++i) {
        header.emplace_back(outcomeName(ALL_OUTCOMES[i]));
    }
    for (const char* column : {"category", "checked total", "multipliers"}) {
        header.emplace_back(column);
    }
    return header;
}

std::vector<std::string> rankingRow(const BandCheck& band, const RankedStation& row) {
    const StationCheck& station = band.stations[row.station];
    // The "checked" column holds the checked points before multipliers; the checked total comes
    // last, so the earlier columns keep their old meaning.
    std::vector<std::string> cells{
        row.section, std::to_string(row.rank), station.log.call,
        station.log.claimedTotal ? std::to_string(*station.log.claimedTotal) : std::string(),
        std::to_string(station.checkedPoints)};
    // outcomeCounts is indexed by Outcome, and ALL_OUTCOMES lists Outcome in declaration order, so
    // index i here matches the header's ALL_OUTCOMES[i].
    for (std::size_t i = 0; i < FIRST_OUTCOMES; ++i) {
        cells.push_back(std::to_string(station.outcomeCounts[i]));
    }
    // hundredthsKm -1 means no contact scores; the three best-DX cells are then left empty.
    const bool best = station.bestDx.hundredthsKm >= 0;
    cells.push_back(best ? station.bestDx.call : "");
    cells.push_back(best ? station.bestDx.wwl : "");
    cells.push_back(best ? hundredthsText(station.bestDx.hundredthsKm) : "");
    cells.push_back(station.log.fileName);
    for (std::size_t i = FIRST_OUTCOMES; i < OUTCOME_COUNT; ++i) {
        cells.push_back(std::to_string(station.outcomeCounts[i]));
    }
    cells.push_back(station.category);
    cells.push_back(std::to_string(station.checkedTotal));
    cells.push_back(std::to_string(station.checkedMultipliers));
    return cells;
}

// Same escaping and layout as appendRow, for cells built as owned strings.
void appendCells(std::string& out, const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) {
            out += '\t';
        }
        appendField(out, cells[i]);
    }
    out += '\n';
}

// Sorts a table by the clicked column: numerically when both cells are numbers, else as text;
// a second click on the same column reverses the order.
constexpr std::string_view SORT_SCRIPT = R"(<script>
document.querySelectorAll('table.sortable th').forEach(function (th) {
  th.addEventListener('click', function () {
    var table = th.closest('table');
    var body = table.tBodies[0];
    var column = th.cellIndex;
    var ascending = th.getAttribute('aria-sort') !== 'ascending';
    table.querySelectorAll('th').forEach(function (h) { h.removeAttribute('aria-sort'); });
    th.setAttribute('aria-sort', ascending ? 'ascending' : 'descending');
    var asNumber = function (text) { return text.trim() === '' ? NaN : Number(text); };
    var rows = Array.prototype.slice.call(body.rows);
    rows.sort(function (a, b) {
      var x = a.cells[column].textContent;
      var y = b.cells[column].textContent;
      var nx = asNumber(x);
      var ny = asNumber(y);
      var order = !isNaN(nx) && !isNaN(ny) ? nx - ny : x.localeCompare(y);
      return ascending ? order : -order;
    });
    rows.forEach(function (row) { body.appendChild(row); });
  });
});
</script>
)";

// Sized for a window 1024 px wide: small cells, headers that wrap, long texts that wrap.
constexpr std::string_view PAGE_STYLE =
    "<style>body{font-family:sans-serif;font-size:14px;margin:8px 12px;color:#111}"
    "h1{font-size:1.5em;margin:.3em 0}h2{font-size:1.2em;margin:1.2em 0 .4em}"
    "table{border-collapse:collapse;margin-bottom:1em}"
    "th,td{border:1px solid #aaa;padding:2px 4px;vertical-align:top}"
    "th{background:#e8e8e8;font-weight:normal}"
    "table.sortable th{cursor:pointer}"
    "th[aria-sort=ascending]::after{content:\" \\25B2\"}"
    "th[aria-sort=descending]::after{content:\" \\25BC\"}"
    "td.n{text-align:right;white-space:nowrap}td.z{color:#bbb}td.c{white-space:nowrap}"
    // A station page has hundreds of rows: its columns are styled by position, not per cell.
    "table.contacts td:nth-child(-n+11){white-space:nowrap}"
    "table.contacts td:nth-child(1),table.contacts td:nth-child(n+8):nth-child(-n+10)"
    "{text-align:right}tr.lost td:nth-child(11){color:#a00}tr.kept td:nth-child(11){color:#060}"
    ".other{color:#555;font-size:.9em}.f{white-space:nowrap}dl{display:grid;grid-template-columns:"
    "max-content auto;"
    "gap:2px 12px}dt{font-weight:bold}dd{margin:0}</style>\n";

// Short column heads for the outcome counts, explained by the legend, so that the ranking fits
// a narrow window.
constexpr std::array<std::string_view, OUTCOME_COUNT> OUTCOME_HEADS{
    "OK", "NIL", "BC", "WL", "WN", "TM", "UC", "UQ", "DUP", "OUT", "PL"};

/// What an outcome means, for the legend.
std::string_view outcomeMeaning(Outcome outcome) {
    // Each case mirrors an Outcome member; adding an outcome means adding its meaning here and its
    // short head in OUTCOME_HEADS.
    switch (outcome) {
        case Outcome::Confirmed:
            return "both logs hold the contact, and this station copied call, number and "
                   "locator right";
        case Outcome::NotInLog:
            return "the other station's log holds no such contact";
        case Outcome::BustedCall:
            return "the call was copied wrong: that call sent no log, and a station one or two "
                   "characters off logged this contact";
        case Outcome::WrongLocator:
            return "the received locator is not the one the other station's log gives";
        case Outcome::WrongNumber:
            return "the received number is not the one the other station sent";
        case Outcome::TimeMismatch:
            return "the other log holds the contact only outside the time window";
        case Outcome::Unchecked:
            return "the other station sent no log, but others worked it";
        case Outcome::Unique:
            return "the other station sent no log, and no other log holds its call";
        case Outcome::Duplicate:
            return "a repeat of a contact with that call on the band, marked or not";
        case Outcome::OutsideContest:
            return "made outside the contest's period";
        case Outcome::ProblemLine:
            return "no call, or a date or time that cannot be read";
    }
    // Reached only by a value outside the enum's members.
    return "";
}

/// What an outcome scores under the rules' costs, for the legend.
std::string outcomeScore(Outcome outcome, const OutcomeCosts& costs) {
    // A penalty of 0 or less is shown as a plain 0; 1 reads "once", and 3 reads "0 points, and its
    // points taken off 3 times".
    const auto penalty = [](long times) {
        return times <= 0
                   ? std::string("0 points")
                   : "0 points, and its points taken off " +
                         (times == 1 ? std::string("once") : std::to_string(times) + " times");
    };
    // Only confirmed and unchecked contacts keep their points, and a unique keeps them only when
    // the rules count uniques; every other outcome falls to the default and scores 0.
    switch (outcome) {
        case Outcome::Confirmed:
        case Outcome::Unchecked:
            return "its points";
        case Outcome::Unique:
            return costs.uniquesCount ? "its points" : "0 points";
        case Outcome::NotInLog:
            return penalty(costs.notInLogPenalty);
        case Outcome::BustedCall:
            return penalty(costs.bustedCallPenalty);
        default:
            return "0 points";
    }
}

/// How much the check took off the claimed total, in percent with one decimal; empty when
/// nothing was claimed.
std::string reductionText(const std::optional<std::int64_t>& claimed, std::int64_t checked) {
    // No percentage without a positive claim, which also keeps the division away from zero.
    if (!claimed || *claimed <= 0) {
        return {};
    }
    char text[40];
    // Claimed 1000 and checked 850 give "15.0"; a checked total above the claim gives a negative
    // cut, such as "-20.0" for 1200.
    std::snprintf(text, sizeof text, "%.1f",
                  100.0 * static_cast<double>(*claimed - checked) / static_cast<double>(*claimed));
    return text;
}

std::string claimedText(const std::optional<std::int64_t>& claimed) {
    return claimed ? std::to_string(*claimed) : std::string();
}

/// A number cell, greyed when 0 so that the counts that matter stand out.
void appendCount(std::string& out, std::size_t count) {
    // Zero cells get the extra class "z", which the page style greys.
    out += count == 0 ? "<td class=\"n z\">0</td>"
                      : "<td class=\"n\">" + std::to_string(count) + "</td>";
}

void appendCell(std::string& out, std::string_view cellClass, std::string_view text) {
    out += "<td";
    // With an empty class the cell is written as a bare <td>, with no empty attribute.
    if (!cellClass.empty()) {
        out += " class=\"";
        out += cellClass;
        out += '"';
    }
    out += '>';
    appendHtml(out, text);
    out += "</td>";
}

/// Begins a list item that names a log: "FILE (CALL, BAND): ".
void appendLogItemStart(std::string& out, std::string_view fileName, std::string_view call,
                        std::string_view bandKey) {
    // Only the file's last path part is shown, since the full path means little on the page.
    out += "<li>";
    appendHtml(out, fileNameOf(fileName));
    out += " (";
    appendHtml(out, call);
    out += ", ";
    appendHtml(out, bandKey);
    out += "): ";
}

void appendPageStart(std::string& out, std::string_view title) {
    // The UTF-8 charset line matters because titles and texts can hold non-ASCII characters, such
    // as the dash in a station page's title.
    out +=
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width\">\n<title>";
    appendHtml(out, title);
    out += "</title>\n";
    out += PAGE_STYLE;
    out += "</head>\n<body>\n";
}

void appendPageEnd(std::string& out) {
    // The script runs as the page is read, so it must follow the tables it binds its click
    // handlers to.
    out += SORT_SCRIPT;
    out += "</body>\n</html>\n";
}

std::string shownTitle(const ReportContext& context) {
    // An empty title from the context falls back to a fixed heading.
    return context.title.empty() ? std::string("Contest check") : context.title;
}

/// The contest's periods in words.
std::string periodText(const ContestRules& rules) {
    // With no period the check could not place any contact in time, and the page says so in words.
    if (rules.periods.empty()) {
        return "not known: no contact has a time that can be read";
    }
    return periodsText(rules.periods);
}

std::string pointsText(const PointsRule& rule) {
    // Describes each points rule in words for the rules list; the text must follow the same fields
    // the scoring reads.
    switch (rule.kind) {
        case PointsRule::Kind::KmCommenced:
            return "one point for each kilometre commenced (IARU)";
        case PointsRule::Kind::DistanceClasses: {
            std::string text = "by distance:";
            for (std::size_t i = 0; i < rule.classes.size(); ++i) {
                // Classes {100 km, 2} and {300 km, 3} give "by distance: up to 100 km 2, up to 300
                // km 3".
                text += (i == 0 ? " up to " : ", up to ") + std::to_string(rule.classes[i].upToKm) +
                        " km " + std::to_string(rule.classes[i].points);
            }
            if (!rule.classes.empty()) {
                // A contact beyond the last class is described with that last class's points, so
                // the example above ends ", farther 3".
                text += ", farther " + std::to_string(rule.classes.back().points);
            }
            return text;
        }
        case PointsRule::Kind::LargeSquareRings:
            return std::to_string(rule.base) + " in one's own large square (such as JO70), and " +
                   std::to_string(rule.perRing) +
                   " more for each ring of large squares farther out";
        case PointsRule::Kind::Fixed:
            return std::to_string(rule.base) + " for every contact with two valid locators";
    }
    return {};
}

/// The rules as applied, in plain words, one item each.
std::vector<std::string> rulesText(const ContestCheck& check) {
    const ContestRules& rules = check.rules;
    std::vector<std::string> items;
    // Says where the rules came from; without a rules file the period shown is the one the logs'
    // contacts gave.
    items.push_back(rules.fromFile ? "From the contest's rules file."
                                   : "IARU Region 1 VHF rules (no rules file given), over the "
                                     "period the logs' contacts show.");
    items.push_back("Points of a contact: " + pointsText(rules.points) + ".");
    std::string multipliers;
    // Builds the multipliers phrase: large squares, band weights, or both joined by ", and ".
    if (rules.multipliers.largeSquares) {
        multipliers = "the large squares (such as JO70) worked on each band";
    }
    if (rules.multipliers.bandWeight) {
        multipliers += multipliers.empty() ? "" : ", and ";
        multipliers += "each band's own multiplier";
        std::string weights;
        for (const RulesBand& band : rules.bands) {
            // Each band's weight is listed after its key, such as "(144 MHz x1, 432 MHz x3)"; with
            // no bands listed the parenthesis is left out.
            weights +=
                (weights.empty() ? " (" : ", ") + band.key + " x" + std::to_string(band.multiplier);
        }
        multipliers += weights.empty() ? "" : weights + ")";
    }
    items.push_back(multipliers.empty() ? "Multipliers: none; the total is the points."
                                        : "Multipliers: " + multipliers +
                                              "; the total is the points times the multipliers.");
    items.push_back("Time window: two logs' times of one contact may be up to " +
                    std::to_string(rules.windowMinutes) + " minutes apart.");
    // Lists only the penalties the rules set above 0, with "time" or "times" agreeing with the
    // count.
    std::string costs = "Costs: a contact that is not confirmed scores 0";
    if (rules.costs.notInLogPenalty > 0) {
        costs += "; a not-in-log costs its points " + std::to_string(rules.costs.notInLogPenalty) +
                 (rules.costs.notInLogPenalty == 1 ? " time" : " times") + " more";
    }
    if (rules.costs.bustedCallPenalty > 0) {
        costs += "; a busted call costs its points " +
                 std::to_string(rules.costs.bustedCallPenalty) +
                 (rules.costs.bustedCallPenalty == 1 ? " time" : " times") + " more";
    }
    // Only worth saying when penalties exist and something multiplies, because only then can
    // points below 0 meet a multiplier.
    if ((rules.costs.notInLogPenalty > 0 || rules.costs.bustedCallPenalty > 0) &&
        (rules.multipliers.largeSquares || rules.multipliers.bandWeight)) {
        costs += "; penalties beyond the points earned leave a total below 0, not multiplied";
    }
    costs += rules.costs.uniquesCount ? "; a unique call keeps its points."
                                      : "; a unique call scores 0.";
    items.push_back(costs);
    return items;
}

std::string bandsText(const ContestCheck& check) {
    std::string text;
    // The default rules know every band; a contest's own rules name its bands, logs or none.
    if (check.rules.fromFile && !check.rules.bands.empty()) {
        for (const RulesBand& band : check.rules.bands) {
            text += (text.empty() ? "" : ", ") + band.key;
        }
        return text;
    }
    for (const BandCheck& band : check.bands) {
        text += (text.empty() ? "" : ", ") + band.bandKey;
    }
    return text.empty() ? "none" : text;
}

/// The contact's fields as a log holds them, one after the other.
std::string loggedLine(const LoggedContact& contact) {
    // Fields are joined by blanks in Field order, and an empty field shows as "-" so that the
    // later fields keep their places when the line is read.
    std::string text;
    for (std::size_t field = 0; field < LoggedContact::FIELD_COUNT; ++field) {
        const std::string_view value = contact.field(static_cast<LoggedContact::Field>(field));
        if (!text.empty()) {
            text += ' ';
        }
        text += value.empty() ? std::string_view("-") : value;
    }
    return text;
}

/// Hands out file names that differ from each other also where case does not count.
class FileNames {
public:
    /// The stem, with "-2", "-3", ... when a name of it with one of the extensions is taken.
    std::string claim(const std::string& stem, std::initializer_list<std::string_view> extensions) {
        // Tries the stem, then stem-2, stem-3, ... until no wanted extension is taken: a second
        // "ranking_144MHz" for ".tsv" comes back as "ranking_144MHz-2".
        std::string chosen = stem;
        for (int n = 2; !free(chosen, extensions); ++n) {
            chosen = stem + "-" + std::to_string(n);
        }
        // Every extension is marked taken under the chosen stem, so a station's .tsv and .html
        // share one stem and no later claim gets either name.
        for (const std::string_view extension : extensions) {
            taken_.insert(logtext::upperCase(chosen + std::string(extension)));
        }
        return chosen;
    }

private:
    bool free(const std::string& stem, std::initializer_list<std::string_view> extensions) const {
        // Names are compared upper-cased, so "AB.html" and "ab.html" count as one name; this keeps
        // files apart on file systems that ignore case.
        return std::none_of(extensions.begin(), extensions.end(), [&](std::string_view extension) {
            return taken_.contains(logtext::upperCase(stem + std::string(extension)));
        });
    }

    std::set<std::string> taken_;
};

}  // namespace

/// Appends the finding in words to `text`.
void appendReason(std::string& text, const Finding& finding) {
    // Empty when the finding names no such log; the notes below then print no call.
    const std::string_view otherCall = finding.otherLog ? finding.otherLog->call : "";
    const std::string_view workedLog = finding.workedLog ? finding.workedLog->call : "";
    switch (finding.outcome) {
        case Outcome::Confirmed:
        case Outcome::WrongLocator:
        case Outcome::WrongNumber: {
            // Any mistake on the other side makes the confirmed reason read "this station copied
            // right" in place of "both logs agree".
            const bool theyErred =
                finding.bustedThere || finding.theirNumber || finding.theirLocator;
            if (finding.outcome == Outcome::Confirmed) {
                text += theyErred ? "this station copied right" : "both logs agree";
                appendLocatorUnchecked(text, finding, otherCall);
            } else {
                appendOwnMistakes(text, finding, otherCall);
            }
            if (finding.bustedThere) {
                addNote(text, {otherCall, " logged this station as ", finding.loggedAs,
                               ", a busted call there"});
            }
            if (finding.theirNumber) {
                addNote(text, {otherCall, " copied ", finding.theirNumber->copied, " for ",
                               finding.theirNumber->sent});
            }
            if (finding.theirLocator) {
                addNote(text, {otherCall, " copied ", finding.theirLocator->copied, " for ",
                               finding.theirLocator->sent});
            }
            // The other line was matched without its time, on the call and serials; when either
            // side's number was wrong only one serial agreed, so the wording switches to "a serial
            // number".
            if (finding.otherTimeUnreadable) {
                addNote(text, {otherCall, "'s line ", std::to_string(finding.otherLine),
                               " has a date or time that cannot be read (", finding.otherDate, " ",
                               finding.otherTime, "): matched on the call and ",
                               finding.number || finding.theirNumber ? "a serial number"
                                                                     : "serial numbers"});
            }
            if (finding.otherCallMissing) {
                addNote(text, {otherCall, "'s line ", std::to_string(finding.otherLine),
                               " has no call: matched on the time and serial numbers"});
            }
            break;
        }
        case Outcome::BustedCall: {
            // The opening says why the call counts as busted: the worked station's log lacks the
            // contact, or the call sent no log, whether or not other logs hold it.
            if (finding.workedLog) {
                append(text, {finding.workedCall, "'s log holds no contact with ", finding.station,
                              " at this time"});
            } else if (finding.heldElsewhere) {
                append(text, {"no log from ", finding.workedCall, ", though other logs hold it"});
            } else {
                append(text, {"no log from ", finding.workedCall, ", and no other log holds it"});
            }
            // Then the station a character or two off that did log this contact, with its time and
            // the serial it sent, so the two can be compared.
            addNote(text,
                    {otherCall, " (", std::to_string(finding.charactersOff),
                     finding.charactersOff == 1 ? " character" : " characters",
                     " off) logged it at ", finding.otherTime, " and sent ", finding.otherSent});
            if (finding.heldElsewhere) {
                text += ", and both serial numbers agree";
            }
            break;
        }
        case Outcome::TimeMismatch:
            append(text, {otherCall, " logged it at ", finding.otherDate, " ", finding.otherTime});
            // minutesApart is absent when either time cannot be read, so the distance in minutes
            // is replaced by that statement.
            if (finding.minutesApart) {
                append(text, {", ", std::to_string(*finding.minutesApart), " minutes away (window ",
                              std::to_string(finding.windowMinutes), ")"});
            } else {
                text += ", and the time of one of the two cannot be read";
            }
            break;
        case Outcome::NotInLog:
            // workedLog is the worked station's PCall; a count of its unreadable lines is added
            // because a missing contact may sit on one of them.
            append(text, {workedLog, "'s log holds no contact with ", finding.station});
            if (finding.otherTimeUnreadable) {
                addNote(text, {otherCall, "'s line ", std::to_string(finding.otherLine),
                               " has a date or time that cannot be read (", finding.otherDate, " ",
                               finding.otherTime, "), and neither serial number agrees"});
            }
            if (finding.workedLog && finding.workedLog->unreadableLines > 0) {
                addNote(text,
                        {finding.workedLog->file, " has ",
                         std::to_string(finding.workedLog->unreadableLines), " unreadable lines"});
            }
            break;
        case Outcome::Unchecked:
        // Both outcomes mean the worked call sent no log; a unique also had no other contact with
        // it, in this log or elsewhere.
        case Outcome::Unique:
            append(text,
                   {"no log from ", finding.workedCall,
                    finding.outcome == Outcome::Unique ? ", and no other contact with it" : ""});
            break;
        case Outcome::Duplicate:
            append(text, {"a repeat of the contact at line ", std::to_string(finding.repeatOf),
                          " with ", finding.workedCall, ": 0 points"});
            break;
        case Outcome::OutsideContest:
            append(text, {"made at ", finding.minutes ? momentText(*finding.minutes) : "",
                          ", outside the contest (", periodsText(finding.periods), ")"});
            break;
        case Outcome::ProblemLine:
            // The checks run in a fixed order: no call, then this station's own call, then the
            // time, and only then the date, so a line is blamed on its date only when its time
            // reads.
            if (finding.workedCall.empty()) {
                text += "no call: the line cannot be checked";
            } else if (finding.ownCall) {
                append(text, {finding.workedCall, " is this station's own call (", finding.station,
                              "): a station cannot work itself"});
            } else if (finding.time.size() != 4 || !logs::readTimeOfDay(finding.time)) {
                append(text, {"the time ", finding.time.empty() ? "(none)" : finding.time,
                              " cannot be read: the line cannot be checked"});
            } else {
                append(text, {"the date ", finding.date.empty() ? "(none)" : finding.date,
                              " cannot be read: the line cannot be checked"});
            }
            break;
    }
    // These notes follow whatever outcome was written above, so each applies to every outcome.
    if (finding.suffixesAside) {
        addNote(text, {"calls compared without /P, /M, /A: the log is ", workedLog, "'s"});
    }
    // A busted call there was already noted in the confirmed and wrong-copy reasons; any other
    // spelling of this station's call is noted here.
    if (!finding.loggedAs.empty() && !finding.bustedThere) {
        addNote(text, {otherCall, " logged this station as ", finding.loggedAs});
    }
    // A contact the log itself marked 'D' still scores 0 even when the check gave it another
    // outcome, and the reason says so.
    if (finding.duplicate && finding.outcome != Outcome::Duplicate) {
        addNote(text, {"a duplicate: 0 points"});
    }
}

// Same text as appendReason, as a new string.
std::string reasonText(const Finding& finding) {
    std::string text;
    appendReason(text, finding);
    return text;
}

std::string stationReport(const BandCheck& band, std::size_t station) {
    const StationCheck& checked = band.stations[station];
    std::string out;
    // Seventeen columns; every row below pushes its fields in this order.
    appendRow(out, {"line", "date", "time", "call", "sent RST", "sent number", "received RST",
                    "received number", "received WWL", "km", "claimed points", "IARU points",
                    "checked points", "outcome", "reason", "other file", "other line"});
    std::string reason;  // one buffer for every row's reason
    for (std::size_t i = 0; i < checked.contacts.size(); ++i) {
        const LoggedContact& contact = checked.log.contacts[i];
        const ContactCheck& check = checked.contacts[i];
        reason.clear();
        appendReason(reason, findingOf(band, station, i));
        // The other file and line are filled in only when the check matched a contact in another
        // log.
        const bool matched = check.otherStation != NO_STATION;
        // The distance is shown only for contacts that earned IARU points, so duplicates and
        // unscorable lines leave the km cell empty.
        appendRow(out, {std::to_string(contact.line), contact.date(), contact.time(),
                        contact.call(), contact.sentRst(), contact.sentNumber(),
                        contact.receivedRst(), contact.receivedNumber(), contact.receivedWwl(),
                        contact.iaruPoints > 0 ? hundredthsText(contact.hundredthsKm) : "",
                        contact.claimedPoints ? std::to_string(*contact.claimedPoints) : "",
                        std::to_string(contact.iaruPoints), std::to_string(check.points),
                        std::string(outcomeName(check.outcome)), reason,
                        matched ? band.stations[check.otherStation].log.fileName : "",
                        matched ? std::to_string(check.otherLine) : ""});
    }
    return out;
}

// Same order and ranks as the ranking page, since both go through ranked().
std::string bandRanking(const BandCheck& band) {
    std::string out;
    appendCells(out, rankingHeader());
    for (const RankedStation& row : ranked(band)) {
        appendCells(out, rankingRow(band, row));
    }
    return out;
}

std::string rankingPage(const ContestCheck& check, const std::vector<ReportFile>& files,
                        const ReportContext& context) {
    // Each station's page, by band and station index.
    std::vector<std::vector<std::string_view>> pages(check.bands.size());
    for (std::size_t b = 0; b < check.bands.size(); ++b) {
        pages[b].resize(check.bands[b].stations.size());
    }
    // Files that are not station pages are skipped; a station with no page in the list gets an
    // empty link, which still forms valid HTML.
    for (const ReportFile& file : files) {
        if (file.kind == ReportFile::Kind::StationPage) {
            pages[file.band][file.station] = file.name;
        }
    }
    const std::string title = shownTitle(context);
    std::string out;
    appendPageStart(out, title);
    out += "<h1>";
    appendHtml(out, title);
    out += "</h1>\n<p>Period: ";
    appendHtml(out, periodText(check.rules));
    out += ".<br>Bands: ";
    appendHtml(out, bandsText(check));
    // The link target "legend" is the id of the legend heading written further down this page.
    out +=
        ".<br>Totals after the check; what each outcome means and scores is in the "
        "<a href=\"#legend\">legend</a>, the rules below it. A click on a column heading "
        "sorts the table.</p>\n";
    // One table per group of each band, opened at the group's first row and closed at its last;
    // ranked() keeps each group's rows together.
    for (std::size_t b = 0; b < check.bands.size(); ++b) {
        const BandCheck& band = check.bands[b];
        const std::vector<RankedStation> rows = ranked(band);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const RankedStation& row = rows[i];
            const StationCheck& station = band.stations[row.station];
            if (i == 0 || rows[i - 1].group != row.group) {
                out += "<h2>";
                appendHtml(out, band.bandKey);
                // The heading's word follows whether the station has a category; the group text is
                // that category, or its section.
                out += station.category.empty() ? ", section " : ", category ";
                appendHtml(out, row.group.empty() ? "(none)" : row.group);
                out +=
                    "</h2>\n<table class=\"ranking sortable\">\n<thead><tr><th>rank</th>"
                    "<th>call</th><th>claimed</th><th>checked</th><th>cut %</th>";
                // All eleven outcome columns get a short head, with the full outcome name in the
                // title attribute as a tooltip.
                for (std::size_t o = 0; o < OUTCOME_COUNT; ++o) {
                    out += "<th title=\"";
                    appendHtml(out, outcomeName(ALL_OUTCOMES[o]));
                    out += "\">";
                    out += OUTCOME_HEADS[o];
                    out += "</th>";
                }
                out += "<th>best DX</th><th>km</th></tr></thead>\n<tbody>\n";
            }
            out += "<tr>";
            appendCell(out, "n", std::to_string(row.rank));
            out += "<td class=\"c\"><a href=\"";
            appendHtml(out, pages[b][row.station]);
            out += "\">";
            appendHtml(out, station.log.call);
            out += "</a></td>";
            appendCell(out, "n", claimedText(station.log.claimedTotal));
            appendCell(out, "n", std::to_string(station.checkedTotal));
            appendCell(out, "n", reductionText(station.log.claimedTotal, station.checkedTotal));
            // Counts go out in index order, which is ALL_OUTCOMES order, matching the heads above.
            for (const std::size_t count : station.outcomeCounts) {
                appendCount(out, count);
            }
            const bool best = station.bestDx.hundredthsKm >= 0;
            appendCell(out, "c", best ? station.bestDx.call + " " + station.bestDx.wwl : "");
            appendCell(out, "n", best ? hundredthsText(station.bestDx.hundredthsKm) : "");
            out += "</tr>\n";
            // The table ends after the band's last row or before a row of another group.
            if (i + 1 == rows.size() || rows[i + 1].group != row.group) {
                out += "</tbody>\n</table>\n";
            }
        }
    }
    // The legend shows every outcome's short head, name, meaning and score under this contest's
    // costs.
    out +=
        "<h2 id=\"legend\">Legend</h2>\n<table class=\"legend\">\n<thead><tr><th></th>"
        "<th>outcome</th><th>what it means</th><th>scores</th></tr></thead>\n<tbody>\n";
    for (std::size_t o = 0; o < OUTCOME_COUNT; ++o) {
        out += "<tr>";
        appendCell(out, "", OUTCOME_HEADS[o]);
        appendCell(out, "c", outcomeName(ALL_OUTCOMES[o]));
        appendCell(out, "", outcomeMeaning(ALL_OUTCOMES[o]));
        appendCell(out, "", outcomeScore(ALL_OUTCOMES[o], check.rules.costs));
        out += "</tr>\n";
    }
    out +=
        "</tbody>\n</table>\n<p>claimed: the total the log claims; checked: the total after "
        "the check; cut %: how much of the claimed total the check took off; best DX: the "
        "longest contact that still scores.</p>\n<h2>Rules</h2>\n<ul>\n";
    for (const std::string& item : rulesText(check)) {
        out += "<li>";
        appendHtml(out, item);
        out += "</li>\n";
    }
    out += "</ul>\n";
    if (!check.leftOut.empty()) {
        out += "<h2>Logs left out</h2>\n<ul>\n";
        for (const LeftOutLog& log : check.leftOut) {
            appendLogItemStart(out, log.fileName, log.call, log.bandKey);
            out += "the station sent a later log, ";
            appendHtml(out, fileNameOf(log.usedFileName));
            out += ", which is used</li>\n";
        }
        out += "</ul>\n";
    }
    if (!check.setAside.empty()) {
        out += "<h2>Logs set aside</h2>\n<ul>\n";
        for (const SetAsideLog& log : check.setAside) {
            appendLogItemStart(out, log.fileName, log.call, log.bandKey);
            out += "no contact in the contest's period, a log of another contest</li>\n";
        }
        out += "</ul>\n";
    }
    if (!context.refused.empty() || !check.refused.empty()) {
        out += "<h2>Logs refused</h2>\n<ul>\n";
        // Logs the caller could not read come first, then the logs the check refused for their
        // band.
        for (const std::vector<RefusedLog>* refused : {&context.refused, &check.refused}) {
            for (const RefusedLog& log : *refused) {
                out += "<li>";
                appendHtml(out, fileNameOf(log.fileName));
                if (!log.call.empty()) {
                    out += " (";
                    appendHtml(out, log.call);
                    out += ")";
                }
                out += ": ";
                appendHtml(out, log.reason);
                out += "</li>\n";
            }
        }
        out += "</ul>\n";
    }
    appendPageEnd(out);
    return out;
}

std::string stationPage(const ContestCheck& check, std::size_t bandIndex, std::size_t stationIndex,
                        const ReportContext& context) {
    const BandCheck& band = check.bands[bandIndex];
    const StationCheck& station = band.stations[stationIndex];
    const ContestLog& log = station.log;
    const std::string title = shownTitle(context);
    // A rough figure per row for the reserve below, so a long log's page grows its buffer a few
    // times at most.
    constexpr std::size_t BYTES_PER_ROW = 320;  // about what a contact's row takes
    std::string out;
    // Adds 8 rows' worth for the heading, facts and table head around the contact rows.
    out.reserve(PAGE_STYLE.size() + SORT_SCRIPT.size() + BYTES_PER_ROW * (log.contacts.size() + 8));
    appendPageStart(out, log.call + ", " + band.bandKey + " – " + title);
    // reportFiles claims "ranking" first, and the first claim always gets its stem unchanged, so
    // the page is always named ranking.html.
    out += "<p><a href=\"ranking.html\">Back to the ranking</a></p>\n<h1>";
    appendHtml(out, log.call);
    out += ", ";
    appendHtml(out, band.bandKey);
    out += "</h1>\n<p>";
    appendHtml(out, title);
    out += ". Period: ";
    appendHtml(out, periodText(check.rules));
    out += ".</p>\n<dl>\n";
    // Each fact is a name and value pair in the definition list, both escaped.
    const auto fact = [&out](std::string_view name, std::string_view value) {
        out += "<dt>";
        appendHtml(out, name);
        out += "</dt><dd>";
        appendHtml(out, value);
        out += "</dd>\n";
    };
    fact("Call", log.call);
    fact("Locator", log.locator.empty() ? "(none)" : log.locator);
    fact("Section", log.section.empty() ? "(none)" : log.section);
    fact("Category", station.category.empty() ? "(none)" : station.category);
    fact("File", fileNameOf(log.fileName));
    fact("Claimed total", log.claimedTotal ? std::to_string(*log.claimedTotal) : "(none)");
    fact("Checked points", std::to_string(station.checkedPoints));
    fact("Multipliers", std::to_string(station.checkedMultipliers));
    fact("Checked total", std::to_string(station.checkedTotal));
    // Left out when nothing positive was claimed, since reductionText then gives an empty text.
    const std::string cut = reductionText(log.claimedTotal, station.checkedTotal);
    if (!cut.empty()) {
        fact("Cut by the check", cut + " %");
    }
    std::string counts;
    // Only outcomes that occur are listed, in ALL_OUTCOMES order, after the total contact count.
    for (std::size_t o = 0; o < OUTCOME_COUNT; ++o) {
        if (station.outcomeCounts[o] > 0) {
            counts += (counts.empty() ? "" : ", ") + std::to_string(station.outcomeCounts[o]) +
                      " " + std::string(outcomeName(ALL_OUTCOMES[o]));
        }
    }
    fact("Contacts", std::to_string(log.contacts.size()) + (counts.empty() ? "" : ": " + counts));
    if (station.bestDx.hundredthsKm >= 0) {
        fact("Best DX", station.bestDx.call + " " + station.bestDx.wwl + ", " +
                            hundredthsText(station.bestDx.hundredthsKm) + " km");
    }
    if (!log.problems.empty()) {
        fact("Unreadable lines", std::to_string(log.problems.size()));
    }
    // Twelve columns; the page style picks columns by position (1 and 8 to 10 right-aligned, 11
    // coloured), so moving a column means changing those selectors too.
    out +=
        "</dl>\n<h2>Contacts</h2>\n<table class=\"contacts sortable\">\n<thead><tr>"
        "<th>line</th><th>date</th><th>time</th><th>call</th><th>sent</th><th>received</th>"
        "<th>WWL</th><th>km</th><th>claimed</th><th>checked</th><th>outcome</th>"
        "<th>why, and the other log's line</th></tr></thead>\n<tbody>\n";
    std::string reason;
    for (std::size_t i = 0; i < station.contacts.size(); ++i) {
        const LoggedContact& contact = log.contacts[i];
        const ContactCheck& checked = station.contacts[i];
        reason.clear();
        appendReason(reason, findingOf(band, stationIndex, i));
        // The row class colours the outcome cell: green when the contact still scores, red when it
        // scores 0 or less.
        out += checked.points > 0 ? "<tr class=\"kept\">" : "<tr class=\"lost\">";
        appendCell(out, "", std::to_string(contact.line));
        appendCell(out, "", contact.date());
        appendCell(out, "", contact.time());
        appendCell(out, "", contact.call());
        out += "<td>";
        appendHtml(out, contact.sentRst());
        out += ' ';
        appendHtml(out, contact.sentNumber());
        out += "</td><td>";
        appendHtml(out, contact.receivedRst());
        out += ' ';
        appendHtml(out, contact.receivedNumber());
        out += "</td>";
        appendCell(out, "", contact.receivedWwl());
        appendCell(out, "", contact.iaruPoints > 0 ? hundredthsText(contact.hundredthsKm) : "");
        appendCell(out, "", contact.claimedPoints ? std::to_string(*contact.claimedPoints) : "");
        appendCell(out, "", std::to_string(checked.points));
        appendCell(out, "", outcomeName(checked.outcome));
        out += "<td>";
        appendHtml(out, reason);
        // Under the reason, the matched line of the other log as that log holds it, so both sides
        // can be read side by side.
        if (checked.otherStation != NO_STATION) {
            const ContestLog& other = band.stations[checked.otherStation].log;
            out += "<br><span class=\"other\">";
            appendHtml(out, fileNameOf(other.fileName));
            out += " line " + std::to_string(checked.otherLine) + ": ";
            // The contact is indexed only when it lies inside the other log's contacts; otherwise
            // only the file and line are shown.
            if (checked.otherContact < other.contacts.size()) {
                out += "<span class=\"f\">";
                appendHtml(out, loggedLine(other.contacts[checked.otherContact]));
                out += "</span>";
            }
            out += "</span>";
        }
        out += "</td></tr>\n";
    }
    out += "</tbody>\n</table>\n";
    // Lines the reader could not use are listed with the problem found on each.
    if (!log.problems.empty()) {
        out += "<h2>Unreadable lines</h2>\n<ul>\n";
        for (const LineProblem& problem : log.problems) {
            out += "<li>line " + std::to_string(problem.line) + ": ";
            appendHtml(out, problem.problem);
            out += "</li>\n";
        }
        out += "</ul>\n";
    }
    out +=
        "<p>Outcomes, points and rules are explained on the <a href=\"ranking.html#legend\">"
        "ranking page</a>.</p>\n";
    appendPageEnd(out);
    return out;
}

std::vector<ReportFile> reportFiles(const ContestCheck& check) {
    FileNames names;
    // Names are claimed in a fixed order, page, then band rankings, then station files, so the
    // same check always gets the same names, and earlier claims keep their plain stems.
    const std::string page = names.claim("ranking", {".html"}) + ".html";
    std::vector<std::string> rankings;
    for (const BandCheck& band : check.bands) {
        rankings.push_back(names.claim("ranking_" + bandPart(band.bandKey), {".tsv"}) + ".tsv");
    }
    std::vector<ReportFile> files;
    for (std::size_t b = 0; b < check.bands.size(); ++b) {
        const BandCheck& band = check.bands[b];
        for (std::size_t s = 0; s < band.stations.size(); ++s) {
            // The stem is the upper-cased call made fit for a file name plus the band, such as
            // "CALL_P_144MHz" for a call with "/P"; .tsv and .html are claimed together.
            const std::string stem =
                names.claim(safeFileName(logtext::upperCase(band.stations[s].log.call)) + "_" +
                                bandPart(band.bandKey),
                            {".tsv", ".html"});
            // Each station gets its table and its page with the band and station index, which
            // rankingPage and reportText use to find it again.
            files.push_back({stem + ".tsv", ReportFile::Kind::Station, b, s});
            files.push_back({stem + ".html", ReportFile::Kind::StationPage, b, s});
        }
        // The band's ranking follows its stations in the list.
        files.push_back({rankings[b], ReportFile::Kind::Ranking, b, 0});
    }
    // The ranking page comes last; band and station are unused for it.
    files.push_back({page, ReportFile::Kind::Page, 0, 0});
    return files;
}

std::string reportText(const ContestCheck& check, const std::vector<ReportFile>& files,
                       const ReportFile& file, const ReportContext& context) {
    // Every kind reads the check through the indexes stored in the file, so the file must come
    // from reportFiles for this same check.
    switch (file.kind) {
        case ReportFile::Kind::Station:
            return stationReport(check.bands[file.band], file.station);
        case ReportFile::Kind::StationPage:
            return stationPage(check, file.band, file.station, context);
        case ReportFile::Kind::Ranking:
            return bandRanking(check.bands[file.band]);
        case ReportFile::Kind::Page:
            return rankingPage(check, files, context);
    }
    return {};
}

std::string contestTitle(const ContestRules& rules, const std::vector<std::string>& contestNames) {
    // A name from the rules wins over the logs' TName fields.
    if (!rules.name.empty()) {
        return rules.name;
    }
    std::map<std::string_view, std::size_t> counts;
    for (const std::string& name : contestNames) {
        if (!name.empty()) {
            ++counts[name];
        }
    }
    std::string_view title;
    std::size_t most = 0;
    // Counts of the non-empty TName texts; the map walks them in byte order, so with {"B", "A",
    // "B"} the title is "B", and a tie between "B" and "A" gives "A". With no names the title is
    // empty.
    for (const auto& [name, count] : counts) {
        if (count > most) {  // in text order, so of two as common the first stays
            title = name;
            most = count;
        }
    }
    return std::string(title);
}

std::string_view fileNameOf(std::string_view path) {
    // Only '/' separates parts; a path with none comes back whole.
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string safeFileName(std::string_view text) {
    std::string name;
    // Letters, digits and . , + - are kept, and every other byte becomes '_', including each byte
    // of a non-ASCII character.
    for (const char c : text) {
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || logtext::isDigit(c) ||
                          c == '.' || c == ',' || c == '+' || c == '-';
        name += kept ? c : '_';
    }
    // A leading dot is replaced, so the name never starts with '.'.
    if (name.starts_with('.')) {
        name[0] = '_';
    }
    return name;
}

std::string reportFolderName(std::string_view contestName) {
    // An empty contest name gives the fixed folder name instead.
    return safeFileName(contestName.empty() ? NAMELESS_CONTEST : contestName);
}

std::string checkSummary(const ContestCheck& check) {
    // The first line names the rules: the default IARU rules, a rules file without a name, or the
    // file's contest name.
    std::string out = !check.rules.fromFile      ? std::string("IARU Region 1 rules")
                      : check.rules.name.empty() ? std::string("rules without a contest name")
                                                 : "rules: " + check.rules.name;
    if (check.rules.periods.empty()) {
        out += ", no period: no contact has a time that can be read\n";
    } else {
        out += check.periodFromLogs ? ", period from the logs: " : ", period ";
        out += periodsText(check.rules.periods) + "\n";
    }
    for (const BandCheck& band : check.bands) {
        // Outcome counts are summed over the band's stations; each contact has exactly one
        // outcome, so their sum is the band's contact count.
        std::array<std::size_t, OUTCOME_COUNT> counts{};
        std::size_t contacts = 0;
        for (const StationCheck& station : band.stations) {
            for (std::size_t i = 0; i < OUTCOME_COUNT; ++i) {
                counts[i] += station.outcomeCounts[i];
                contacts += station.outcomeCounts[i];
            }
        }
        out += band.bandKey + ": " + std::to_string(band.stations.size()) +
               (band.stations.size() == 1 ? " log, " : " logs, ") + std::to_string(contacts) +
               (contacts == 1 ? " contact" : " contacts");
        // The first outcome follows ": ", the rest ", ", and outcomes with no contacts are left
        // out.
        const char* separator = ": ";
        for (const Outcome outcome : ALL_OUTCOMES) {
            const std::size_t count = counts[static_cast<std::size_t>(outcome)];
            if (count > 0) {
                out += separator + std::to_string(count) + " " + std::string(outcomeName(outcome));
                separator = ", ";
            }
        }
        out += '\n';
    }
    // One line for each log that was left out, set aside or refused, giving its file name first.
    for (const LeftOutLog& log : check.leftOut) {
        out += log.fileName + ": " + log.call + " sent a later log for " + log.bandKey + ", " +
               log.usedFileName + ", which is used instead\n";
    }
    for (const SetAsideLog& log : check.setAside) {
        out += log.fileName + ": " + log.call + "'s log for " + log.bandKey +
               " has no contact in the contest's period: set aside as a log of another contest\n";
    }
    for (const RefusedLog& log : check.refused) {
        out += log.fileName + ": " + log.call + ": " + log.reason + ": not checked\n";
    }
    return out;
}

}  // namespace velmoro::check
