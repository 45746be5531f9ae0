// The reports of a contest check, as text: a tab-separated file of each station's contacts, a
// tab-separated ranking per band, one HTML page with every band's ranking, and a short summary.
// In tab-separated text a backslash, tab, line feed or carriage return inside a field is written
// as \\, \t, \n or \r, so every row stays one line of the same columns.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "logs/contest_check.h"

namespace velmoro::check {

/// One station's contacts, one row each after a header row: line, date, time, call, sent RST,
/// sent number, received RST, received number, received WWL, km (contest distance, empty when
/// the contact scores no points by the IARU rule), claimed points, IARU points, checked points,
/// outcome, reason, other file, other line (both empty without a matching contact).
std::string stationReport(const BandCheck& band, std::size_t station);

/// The band's ranking, one row per station after a header row, by section (A to Z), then
/// checked points (most first), then call: section, rank in the section (equal points share
/// it), call, claimed, checked, one count per outcome, best DX call, WWL and km, file.
std::string bandRanking(const BandCheck& band);

/// A self-contained HTML page (no script or style from outside) with one table per band and
/// section in the order of bandRanking, sortable by clicking a column header, and the logs left
/// out. Every text from the logs is escaped.
std::string rankingPage(const ContestCheck& check, std::string_view title);

/// A few lines for a terminal: per band the logs and the contacts by outcome, then each log
/// left out and which was used instead.
std::string checkSummary(const ContestCheck& check);

}  // namespace velmoro::check
