// What velmoro-log says of itself: its usage, and the help whose option tables are also the
// option lists of its manual page.
#pragma once

#include <string>
#include <string_view>

#include "cli/option_table.h"

namespace velmoro::cli {

// logHelp prints these lines first, then CHECK_USAGE and LOG_USAGE_UNITS, so the usage of check
// follows those of adif and edi.
inline constexpr std::string_view LOG_USAGE =
    "Usage: velmoro-log adif [--home LOCATOR] [--recompute] [--antenna-azimuth] [FILE]\n"
    "       velmoro-log adif --from-edi [FILE]\n"
    "       velmoro-log edi [--fix | --all] [FILE]\n"
    "       velmoro-log edi --from-adif [--band BAND] [--from TIME] [--to TIME]\n"
    "                       [--header FILE] [--call CALL] [--locator LOCATOR]\n"
    "                       [--contest NAME] [--section SECTION] [FILE]\n";

// After the usage lines of every command, check's included.
inline constexpr std::string_view LOG_USAGE_UNITS = "Every command also takes --units km|mi|nmi.\n";

/// The command's line of velmoro-log's usage.
inline constexpr std::string_view CHECK_USAGE =
    "       velmoro-log check [--rules FILE] [--minutes N] [--out DIR] LOG... | FOLDER\n";

/// Where the descriptions of the options start in --help.
inline constexpr std::size_t LOG_HELP_COLUMN = 21;

// The leading blank line separates the usage block from the description; ADIF_OPTIONS is printed
// right after this text.
inline constexpr std::string_view LOG_ABOUT_ADIF =
    "\n"
    "Whole logs on the figures of the Velmoro utility. FILE, or standard input when it\n"
    "is missing or -, is read as it streams; the result goes to standard output,\n"
    "problems to standard error.\n"
    "\n"
    "adif: the ADIF log (ADI) with DISTANCE added to every record where both stations\n"
    "have a position, just before <EOR>; every other byte as it was. Positions come\n"
    "from LAT/LON (MY_LAT/MY_LON for the own station) when both are valid, else from\n"
    "GRIDSQUARE (MY_GRIDSQUARE), 4, 6 or 8 characters, 10 with GRIDSQUARE_EXT, at the\n"
    "centre of the cell it names; the own station last from --home. DISTANCE is km\n"
    "with one decimal on the WGS84 ellipsoid; with ANT_PATH L, the long way round the\n"
    "great circle on a sphere of mean radius 6371.0088 km.\n";

// The first entry carries no value or text, since --from-edi is described in
// LOG_ABOUT_CONVERSIONS. Line breaks inside a description are written into the text by hand.
// parseLogOptions registers a handler for each of these names, so an entry added here needs a
// handler there too.
inline constexpr OptionHelp ADIF_OPTIONS[] = {
    {"--from-edi", "", "", ""},  // its own paragraph below
    {"--home", "LOCATOR", "the own station where a record gives none",
     "A locator of 4, 6, 8 or 10 characters.", "a locator"},
    {"--recompute", "", "write over an existing DISTANCE (it is kept otherwise)", ""},
    {"--antenna-azimuth", "",
     "also add ANT_AZ, the initial bearing in whole degrees 0 to\n"
     "359 (the long-path one for ANT_PATH L), where it is missing",
     ""},
};

// The first paragraph still belongs to adif: this text is printed after ADIF_OPTIONS and closes
// its description before the edi paragraph begins. EDI_OPTIONS follows it.
inline constexpr std::string_view LOG_ABOUT_EDI =
    "A record that cannot be measured is copied unchanged and named on standard\n"
    "error; a summary line follows. Malformed data is copied unchanged and named with\n"
    "its byte offset. An empty or blank DISTANCE or ANT_AZ is filled in where it\n"
    "stands; a position is read without the blanks around it.\n"
    "\n"
    "edi: checks the points of a REG1TEST (EDI) contest log by the IARU Region 1 rule:\n"
    "the distance between the centres of PWWLo and each received WWL at 111.2 km per\n"
    "degree, one point per kilometre commenced; a duplicate (D) scores 0, a contact\n"
    "without a valid six-character WWL 0 with a note. Prints one tab-separated row\n"
    "per contact whose points differ from the claimed ones or that cannot be scored\n"
    "(LINE CALL WWL KM CLAIMED COMPUTED NOTE), then the totals.\n";

// Like --from-edi, --from-adif has no text of its own here, because LOG_ABOUT_CONVERSIONS
// describes it. The long text of --fix is held in the fourth field, apart from the short one.
inline constexpr OptionHelp EDI_OPTIONS[] = {
    {"--from-adif", "", "", ""},  // its own paragraph below
    {"--all", "", "a row for every contact", ""},
    {"--fix", "",
     "write the log instead, with each contact's points, CQSOP,\n"
     "CToSc where it equalled CQSOP, CODXC as CALL;WWL;POINTS\n"
     "unless it names the best contact already, and the\n"
     "[QSORecords;N] count of contact lines; every other byte\n"
     "as it was. A log without one valid PWWLo, with a contact\n"
     "line that cannot be read or without [QSORecords] is not\n"
     "fixed.",
     "Only makes a log better: a CODXC that already names the best contact, or one tied with it "
     "for the best points, with its points or with its whole kilometres is kept byte for byte; a "
     "figure that is already right keeps its bytes (blanks around it and leading zeros too) while "
     "a wrong one is rewritten between the blanks around it. A log with two PWWLo lines that "
     "disagree, or a line longer than 1 MiB, is not fixed either: the report lists what it can "
     "read and exits 1."},
};

// Describes both conversions; it is followed by ENTRY_OPTIONS, the options of `edi --from-adif`,
// and then by LOG_ABOUT_ENTRY, which ends that description.
inline constexpr std::string_view LOG_ABOUT_CONVERSIONS =
    "\n"
    "adif --from-edi: the contacts of an EDI log as ADIF 3.1 records for a general\n"
    "logbook: CALL, QSO_DATE (the century from TDate), TIME_ON, BAND from PBand,\n"
    "MODE from the mode code (none for 0, 3, 4 and unknown codes, with a note),\n"
    "RST_SENT, STX, RST_RCVD, SRX, SRX_STRING for a received exchange, GRIDSQUARE,\n"
    "MY_GRIDSQUARE from PWWLo, STATION_CALLSIGN from PCall and DISTANCE as adif\n"
    "measures it. Duplicates (D) are written too, each with a note. Names and\n"
    "remarks become UTF-8: bytes that are not UTF-8 are read as ISO 8859-1.\n"
    "\n"
    "edi --from-adif: one band of an ADIF log as a REG1TEST (EDI) entry, scored as\n"
    "edi scores it, with CR LF line ends, the header totals, N for the first\n"
    "contact in each four-character square and of each ADIF DXCC, D and 0 points\n"
    "for a repeat of a call.\n";

// parseLogOptions hands every name in this table to readEntryOption, and that function treats any
// name that it does not test for by name as the PSect value. A new entry here therefore needs its
// own branch there. The table is read only by the edi command.
inline constexpr OptionHelp ENTRY_OPTIONS[] = {
    {"--band", "BAND",
     "144, 432, 1.3G, 2m, 70cm, ...: the band, matched against\n"
     "BAND, or FREQ when BAND is missing (default: the one\n"
     "contest band the log is on)",
     "In MHz unless a unit follows (50, 70, 144, 432, 1.3G, 2.3G, 10G, ...), or ADIF's name such "
     "as 2m, 70cm or 23cm."},
    {"--from", "TIME", "the contest's start, such as 2026-05-02T14:00Z", ""},
    {"--to", "TIME", "its end, not included",
     "The window runs from its start, included, to its end, not included; all contacts on the band "
     "when not given."},
    {"--header", "FILE",
     "REG1TEST header lines (TName=, PCall=, PWWLo=, PSect=,\n"
     "RName=, SPowe=, ...) and an optional [Remarks] section",
     "Kept byte for byte."},
    {"--call", "CALL",
     "PCall, over the header file; else STATION_CALLSIGN or\n"
     "OPERATOR of the log",
     ""},
    {"--locator", "LOCATOR",
     "PWWLo, six characters, over the header file; else\n"
     "MY_GRIDSQUARE of the log",
     ""},
    {"--contest", "NAME", "TName, over the header file", ""},
    {"--section", "SECTION", "PSect, over the header file", ""},
};

// The closing blank line sets UNITS_OPTIONS apart from the entry options.
inline constexpr std::string_view LOG_ABOUT_ENTRY =
    "A contact that cannot be entered is named and left out; a missing call or\n"
    "locator, contacts from another MY_GRIDSQUARE, or no contact on the band give no\n"
    "entry.\n"
    "\n";

// Shared by both commands: parseLogOptions adds this table to the options of adif as well as those
// of edi, and accepts any of the three units without using it.
inline constexpr OptionHelp UNITS_OPTIONS[] = {
    {"--units", "UNIT",
     "km, mi or nmi: taken by every command and changing\n"
     "nothing, since ADIF's DISTANCE and EDI's distances and\n"
     "points are defined in km. velmoro-log does not read the\n"
     "variable VELMORO_UNITS.",
     "", "km, mi or nmi"},
};

// The exit statuses listed here cover adif and edi; the numbers for check are given in CHECK_ABOUT
// and CHECK_NOTES.
inline constexpr std::string_view LOG_NOTES =
    "\n"
    "Exit status: 0 when the log was read, 1 for malformed data, a file that cannot\n"
    "be read or output that cannot be written, 2 for a wrong command line.\n"
    "\n"
    "Examples:\n"
    "  $ velmoro-log adif --home JN61FV --antenna-azimuth station.adi > filled.adi\n"
    "  $ velmoro-log edi contest.edi\n"
    "  $ velmoro-log edi --fix contest.edi > corrected.edi\n"
    "  $ velmoro-log edi --from-adif --band 144 --from 2026-05-02T14:00Z \\\n"
    "      --to 2026-05-03T14:00Z --header station.txt log.adi > 144.edi\n"
    "  $ velmoro-log adif --from-edi 144.edi > contest.adi\n";

// Used twice: as the start of `check --help` through checkHelp, and again at the end of logHelp.
inline constexpr std::string_view CHECK_ABOUT =
    "\n"
    "check: checks a whole contest, every EDI log against every other of its band\n"
    "(PBand read leniently: 144 MHz, 145 MHz, 144, 2m and 2 m are one band). A FOLDER\n"
    "stands for its logs, *.edi in any case, in name order. Each contact gets one\n"
    "outcome and its reason: confirmed (the other log holds it within the window and\n"
    "this station copied call, number and locator right; a mistake of the other side\n"
    "costs the other side only), not in log, busted call, wrong locator, wrong number,\n"
    "time mismatch, unchecked (no log from that call) or unique (no log and no other\n"
    "station logged it). Confirmed and unchecked contacts keep their IARU points, the\n"
    "others score 0; a duplicate keeps its outcome with 0 points. Of two logs of one\n"
    "station and band the later by name is checked, and the choice is said.\n";

// The fifth field, where it is given, is filled only for options that take a value.
inline constexpr OptionHelp CHECK_OPTIONS[] = {
    {"--rules", "FILE",
     "the contest's rules, a TOML file (default: IARU\n"
     "Region 1 VHF rules over the period the logs show)",
     "Its keys are described under CONTEST RULES below. A mistake in the file is named with its "
     "line and column, and nothing is checked (exit status 2).",
     "a rules file"},
    {"--minutes", "N",
     "how far apart the two logs' times may be, 1 to 1440\n"
     "(default: the rules' window_minutes, else 10)",
     "", "whole minutes, 1 to 1440"},
    {"--out", "DIR",
     "where the reports go (default: a folder named after the\n"
     "contest, TName, beside the first log)",
     "", "a folder"},
};

// The example line closes both `check --help` and the whole of `velmoro-log --help`, since
// checkHelp comes last there.
inline constexpr std::string_view CHECK_NOTES =
    "Reports: CALL_BAND.tsv per station (every contact with its outcome, reason and\n"
    "the other log's file and line), ranking_BAND.tsv per band and ranking.html, one\n"
    "page with a table per band and section, sorted by a click on a column. The\n"
    "summary goes to standard output. A log that cannot be read is named with the\n"
    "reason and left out, and the rest is checked; exit status 1 then.\n"
    "  $ velmoro-log check --out results logs/\n";

/// velmoro-log check --help; `check` alone ends velmoro-log --help.
inline std::string checkHelp() {
    // The parts are joined in the order they are printed: description, option table, notes.
    return std::string(CHECK_ABOUT) + helpOptions(CHECK_OPTIONS, LOG_HELP_COLUMN) +
           std::string(CHECK_NOTES);
}

/// velmoro-log --help.
inline std::string logHelp() {
    const std::size_t column = LOG_HELP_COLUMN;
    // The order of the parts is the order of the help, and some texts rely on it: LOG_ABOUT_EDI
    // opens with the end of the adif paragraph, and LOG_ABOUT_ENTRY closes the conversions.
    return std::string(LOG_USAGE) + std::string(CHECK_USAGE) + std::string(LOG_USAGE_UNITS) +
           std::string(LOG_ABOUT_ADIF) + helpOptions(ADIF_OPTIONS, column) +
           std::string(LOG_ABOUT_EDI) + helpOptions(EDI_OPTIONS, column) +
           std::string(LOG_ABOUT_CONVERSIONS) + helpOptions(ENTRY_OPTIONS, column) +
           std::string(LOG_ABOUT_ENTRY) + helpOptions(UNITS_OPTIONS, column) +
           std::string(LOG_NOTES) + checkHelp();
}

}  // namespace velmoro::cli
