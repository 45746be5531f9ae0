// velmoro-log check: a whole VHF contest checked, every log against every other of its band, with
// a report per station and per band written to a folder and a summary on standard output.
#pragma once

#include <cstdio>
#include <span>
#include <string_view>

namespace velmoro::cli {

/// The command's line of velmoro-log's usage.
inline constexpr std::string_view CHECK_USAGE =
    "       velmoro-log check [--minutes N] [--out DIR] LOG... | FOLDER\n";

/// The command's part of velmoro-log's --help.
inline constexpr std::string_view CHECK_HELP =
    "\n"
    "check: checks a whole contest, every EDI log against every other of its band\n"
    "(PBand read leniently: 144 MHz, 145 MHz, 144, 2m and 2 m are one band). A FOLDER\n"
    "stands for its logs, *.edi in any case, in name order. Each contact gets one\n"
    "outcome and its reason: confirmed (the other log holds it within the window and\n"
    "this station copied call, number and locator right; a mistake of the other side\n"
    "costs the other side only), not in log, busted call, wrong locator, wrong number,\n"
    "time mismatch, unchecked (no log from that call) or unique (no log and no other\n"
    "contact with it). Confirmed and unchecked contacts keep their IARU points, the\n"
    "others score 0; a duplicate keeps its outcome with 0 points. Of two logs of one\n"
    "station and band the later by name is checked, and the choice is said.\n"
    "  --minutes N        how far apart the two logs' times may be, 0 to 1440\n"
    "                     (default 10)\n"
    "  --out DIR          where the reports go (default: a folder named after the\n"
    "                     contest, TName, beside the first log)\n"
    "Reports: CALL_BAND.tsv per station (every contact with its outcome, reason and\n"
    "the other log's file and line), ranking_BAND.tsv per band and ranking.html, one\n"
    "page with a table per band and section, sorted by a click on a column. The\n"
    "summary goes to standard output. A log that cannot be read is named with the\n"
    "reason and left out, and the rest is checked; exit status 1 then.\n"
    "  $ velmoro-log check --out results logs/\n";

/// Runs `velmoro-log check` on its arguments (those after "check").
int runCheckTool(std::span<const std::string_view> args, std::FILE* out, std::FILE* err);

}  // namespace velmoro::cli
