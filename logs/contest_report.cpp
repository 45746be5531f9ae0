#include "logs/contest_report.h"

#include <algorithm>
#include <initializer_list>
#include <set>
#include <tuple>
#include <vector>

#include "core/figures.h"
#include "logs/log_text.h"
#include "logs/log_time.h"

namespace velmoro::check {

namespace {

constexpr std::string_view NAMELESS_CONTEST = "contest";  // the folder when no log has a TName

/// A field of tab-separated text: the characters that would break the row escaped.
void appendField(std::string& out, std::string_view text) {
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

struct RankedStation {
    std::size_t station;
    std::string section;  ///< PSect upper-cased: sections differ only in their letters' case
    std::size_t rank;
};

std::vector<RankedStation> ranked(const BandCheck& band) {
    std::vector<RankedStation> rows;
    for (std::size_t s = 0; s < band.stations.size(); ++s) {
        rows.push_back({s, logtext::upperCase(band.stations[s].log.section), 0});
    }
    const auto points = [&](const RankedStation& row) {
        return band.stations[row.station].checkedPoints;
    };
    // Stations are ordered by call already, and their index breaks every tie.
    std::sort(rows.begin(), rows.end(), [&](const RankedStation& a, const RankedStation& b) {
        return std::make_tuple(std::string_view(a.section), -points(a), a.station) <
               std::make_tuple(std::string_view(b.section), -points(b), b.station);
    });
    std::size_t sectionStart = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0 && rows[i - 1].section != rows[i].section) {
            sectionStart = i;
        }
        const bool tied = i > sectionStart && points(rows[i - 1]) == points(rows[i]);
        rows[i].rank = tied ? rows[i - 1].rank : i - sectionStart + 1;
    }
    return rows;
}

std::string htmlEscaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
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
            default:
                out += c;
        }
    }
    return out;
}

/// A band's part of a file name: its key without blanks ("144MHz", "1,3GHz").
std::string bandPart(std::string_view bandKey) {
    std::string compact;
    for (const char c : bandKey) {
        if (c != ' ') {
            compact += c;
        }
    }
    return safeFileName(compact);
}

/// Hands out file names that differ from each other also where case does not count.
class FileNames {
public:
    std::string claim(const std::string& stem, std::string_view extension) {
        std::string name = stem + std::string(extension);
        for (int n = 2; !taken_.insert(logtext::upperCase(name)).second; ++n) {
            name = stem + "-" + std::to_string(n) + std::string(extension);
        }
        return name;
    }

private:
    std::set<std::string> taken_;
};

/// Appends "; " and the parts.
void addNote(std::string& text, std::initializer_list<std::string_view> parts) {
    text += "; ";
    for (const std::string_view part : parts) {
        text += part;
    }
}

void append(std::string& text, std::initializer_list<std::string_view> parts) {
    for (const std::string_view part : parts) {
        text += part;
    }
}

/// Why the other log's PWWLo could not judge this side's copy, when it could not.
void appendLocatorUnchecked(std::string& text, const Finding& finding, std::string_view otherCall) {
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
    constexpr logs::UtcSeconds START_OF_2000 = 946'684'800;
    constexpr logs::UtcSeconds SECONDS_PER_MINUTE = 60;
    const logs::UtcSeconds moment = START_OF_2000 + minutes * SECONDS_PER_MINUTE;
    const std::string date = logs::dateText(moment);
    const std::string time = logs::timeText(moment);
    return date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6, 2) + " " +
           time.substr(0, 2) + ":" + time.substr(2, 2);
}

/// "2026-05-02 14:00 to 2026-05-03 14:00 UTC", periods joined by "and".
std::string periodsText(std::span<const Period> periods) {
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
    return header;
}

std::vector<std::string> rankingRow(const BandCheck& band, const RankedStation& row) {
    const StationCheck& station = band.stations[row.station];
    std::vector<std::string> cells{
        row.section, std::to_string(row.rank), station.log.call,
        station.log.claimedTotal ? std::to_string(*station.log.claimedTotal) : std::string(),
        std::to_string(station.checkedPoints)};
    for (std::size_t i = 0; i < FIRST_OUTCOMES; ++i) {
        cells.push_back(std::to_string(station.outcomeCounts[i]));
    }
    const bool best = station.bestDx.hundredthsKm >= 0;
    cells.push_back(best ? station.bestDx.call : "");
    cells.push_back(best ? station.bestDx.wwl : "");
    cells.push_back(best ? hundredthsText(station.bestDx.hundredthsKm) : "");
    cells.push_back(station.log.fileName);
    for (std::size_t i = FIRST_OUTCOMES; i < OUTCOME_COUNT; ++i) {
        cells.push_back(std::to_string(station.outcomeCounts[i]));
    }
    return cells;
}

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
document.querySelectorAll('table.ranking th').forEach(function (th) {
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

constexpr std::string_view PAGE_STYLE =
    "<style>body{font-family:sans-serif}table{border-collapse:collapse;margin-bottom:1.5em}"
    "th,td{border:1px solid #999;padding:2px 6px}th{cursor:pointer;background:#eee}"
    "th[aria-sort=ascending]::after{content:\" \\25B2\"}"
    "th[aria-sort=descending]::after{content:\" \\25BC\"}</style>\n";

}  // namespace

/// Appends the finding in words to `text`.
void appendReason(std::string& text, const Finding& finding) {
    const std::string_view otherCall = finding.otherLog ? finding.otherLog->call : "";
    const std::string_view workedLog = finding.workedLog ? finding.workedLog->call : "";
    switch (finding.outcome) {
        case Outcome::Confirmed:
        case Outcome::WrongLocator:
        case Outcome::WrongNumber: {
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
            if (finding.otherTimeUnreadable) {
                addNote(text, {otherCall, "'s line ", std::to_string(finding.otherLine),
                               " has a date or time that cannot be read (", finding.otherDate, " ",
                               finding.otherTime, "): matched on the call and serial numbers"});
            }
            if (finding.otherCallMissing) {
                addNote(text, {otherCall, "'s line ", std::to_string(finding.otherLine),
                               " has no call: matched on the time and serial numbers"});
            }
            break;
        }
        case Outcome::BustedCall: {
            if (finding.workedLog) {
                append(text, {finding.workedCall, "'s log holds no contact with ", finding.station,
                              " at this time"});
            } else {
                append(text, {"no log from ", finding.workedCall, ", and no other log holds it"});
            }
            addNote(text,
                    {otherCall, " (", std::to_string(finding.charactersOff),
                     finding.charactersOff == 1 ? " character" : " characters",
                     " off) logged it at ", finding.otherTime, " and sent ", finding.otherSent});
            break;
        }
        case Outcome::TimeMismatch:
            append(text, {otherCall, " logged it at ", finding.otherDate, " ", finding.otherTime});
            if (finding.minutesApart) {
                append(text, {", ", std::to_string(*finding.minutesApart), " minutes away (window ",
                              std::to_string(finding.windowMinutes), ")"});
            } else {
                text += ", and the time of one of the two cannot be read";
            }
            break;
        case Outcome::NotInLog:
            append(text, {workedLog, "'s log holds no contact with ", finding.station});
            if (finding.workedLog && finding.workedLog->unreadableLines > 0) {
                addNote(text,
                        {finding.workedLog->file, " has ",
                         std::to_string(finding.workedLog->unreadableLines), " unreadable lines"});
            }
            break;
        case Outcome::Unchecked:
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
    if (finding.suffixesAside) {
        addNote(text, {"calls compared without /P, /M, /A: the log is ", workedLog, "'s"});
    }
    if (!finding.loggedAs.empty() && !finding.bustedThere) {
        addNote(text, {otherCall, " logged this station as ", finding.loggedAs});
    }
    if (finding.duplicate && finding.outcome != Outcome::Duplicate) {
        addNote(text, {"a duplicate: 0 points"});
    }
}

std::string reasonText(const Finding& finding) {
    std::string text;
    appendReason(text, finding);
    return text;
}

std::string stationReport(const BandCheck& band, std::size_t station) {
    const StationCheck& checked = band.stations[station];
    std::string out;
    appendRow(out, {"line", "date", "time", "call", "sent RST", "sent number", "received RST",
                    "received number", "received WWL", "km", "claimed points", "IARU points",
                    "checked points", "outcome", "reason", "other file", "other line"});
    std::string reason;  // one buffer for every row's reason
    for (std::size_t i = 0; i < checked.contacts.size(); ++i) {
        const LoggedContact& contact = checked.log.contacts[i];
        const ContactCheck& check = checked.contacts[i];
        reason.clear();
        appendReason(reason, findingOf(band, station, i));
        const bool matched = check.otherStation != NO_STATION;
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

std::string bandRanking(const BandCheck& band) {
    std::string out;
    appendCells(out, rankingHeader());
    for (const RankedStation& row : ranked(band)) {
        appendCells(out, rankingRow(band, row));
    }
    return out;
}

std::string rankingPage(const ContestCheck& check, std::string_view title) {
    std::string out =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
        htmlEscaped(title) + "</title>\n";
    out += PAGE_STYLE;
    out += "</head>\n<body>\n<h1>" + htmlEscaped(title) + "</h1>\n";
    const std::vector<std::string> header = rankingHeader();
    for (const BandCheck& band : check.bands) {
        const std::vector<RankedStation> rows = ranked(band);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (i == 0 || rows[i - 1].section != rows[i].section) {
                out += "<h2>" + htmlEscaped(band.bandKey) + ", section " +
                       htmlEscaped(rows[i].section.empty() ? "(none)" : rows[i].section) +
                       "</h2>\n<table class=\"ranking\">\n<thead><tr>";
                for (std::size_t column = 1; column < header.size(); ++column) {
                    out += "<th>" + htmlEscaped(header[column]) + "</th>";
                }
                out += "</tr></thead>\n<tbody>\n";
            }
            const std::vector<std::string> cells = rankingRow(band, rows[i]);
            out += "<tr>";
            for (std::size_t column = 1; column < cells.size(); ++column) {
                out += "<td>" + htmlEscaped(cells[column]) + "</td>";
            }
            out += "</tr>\n";
            if (i + 1 == rows.size() || rows[i + 1].section != rows[i].section) {
                out += "</tbody>\n</table>\n";
            }
        }
    }
    if (!check.leftOut.empty()) {
        out += "<h2>Logs left out</h2>\n<ul>\n";
        for (const LeftOutLog& log : check.leftOut) {
            out += "<li>" + htmlEscaped(log.fileName) + " (" + htmlEscaped(log.call) + ", " +
                   htmlEscaped(log.bandKey) + "): " + htmlEscaped(log.usedFileName) +
                   " is used</li>\n";
        }
        out += "</ul>\n";
    }
    out += SORT_SCRIPT;
    out += "</body>\n</html>\n";
    return out;
}

std::vector<ReportFile> reportFiles(const ContestCheck& check) {
    FileNames names;
    const std::string page = names.claim("ranking", ".html");
    std::vector<std::string> rankings;
    for (const BandCheck& band : check.bands) {
        rankings.push_back(names.claim("ranking_" + bandPart(band.bandKey), ".tsv"));
    }
    std::vector<ReportFile> files;
    for (std::size_t b = 0; b < check.bands.size(); ++b) {
        const BandCheck& band = check.bands[b];
        for (std::size_t s = 0; s < band.stations.size(); ++s) {
            const std::string stem = safeFileName(logtext::upperCase(band.stations[s].log.call)) +
                                     "_" + bandPart(band.bandKey);
            files.push_back({names.claim(stem, ".tsv"), ReportFile::Kind::Station, b, s});
        }
        files.push_back({rankings[b], ReportFile::Kind::Ranking, b, 0});
    }
    files.push_back({page, ReportFile::Kind::Page, 0, 0});
    return files;
}

std::string reportText(const ContestCheck& check, const ReportFile& file, std::string_view title) {
    switch (file.kind) {
        case ReportFile::Kind::Station:
            return stationReport(check.bands[file.band], file.station);
        case ReportFile::Kind::Ranking:
            return bandRanking(check.bands[file.band]);
        case ReportFile::Kind::Page:
            return rankingPage(check, title);
    }
    return {};
}

std::string safeFileName(std::string_view text) {
    std::string name;
    for (const char c : text) {
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || logtext::isDigit(c) ||
                          c == '.' || c == ',' || c == '+' || c == '-';
        name += kept ? c : '_';
    }
    if (name.starts_with('.')) {
        name[0] = '_';
    }
    return name;
}

std::string reportFolderName(std::string_view contestName) {
    return safeFileName(contestName.empty() ? NAMELESS_CONTEST : contestName);
}

std::string checkSummary(const ContestCheck& check) {
    std::string out =
        check.rules.fromFile ? "rules: " + check.rules.name : std::string("IARU Region 1 rules");
    if (check.rules.periods.empty()) {
        out += ", no period: no contact has a time that can be read\n";
    } else {
        out += check.periodFromLogs ? ", period from the logs: " : ", period ";
        out += periodsText(check.rules.periods) + "\n";
    }
    for (const BandCheck& band : check.bands) {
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
