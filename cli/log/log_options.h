// velmoro-log's command line for its adif and edi commands: the usage, the help and the options.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/log/log_conversions.h"
#include "logs/adif_distance.h"

namespace velmoro::cli {

inline constexpr int LOG_EXIT_OK = 0;       // the log was read and written
inline constexpr int LOG_EXIT_PROBLEM = 1;  // malformed data, an unreadable file, or a failed write
inline constexpr int LOG_EXIT_USAGE = 2;    // the command line itself was wrong

inline constexpr std::string_view USAGE =
    "Usage: velmoro-log adif [--home LOCATOR] [--recompute] [--antenna-azimuth] [FILE]\n"
    "       velmoro-log adif --from-edi [FILE]\n"
    "       velmoro-log edi [--fix | --all] [FILE]\n"
    "       velmoro-log edi --from-adif [--band BAND] [--from TIME] [--to TIME]\n"
    "                       [--header FILE] [--call CALL] [--locator LOCATOR]\n"
    "                       [--contest NAME] [--section SECTION] [FILE]\n";

// After the usage lines of every command, check's included.
inline constexpr std::string_view USAGE_UNITS = "Every command also takes --units km|mi|nmi.\n";

inline constexpr std::string_view HELP =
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
    "great circle on a sphere of mean radius 6371.0088 km.\n"
    "  --home LOCATOR     the own station where a record gives none\n"
    "  --recompute        write over an existing DISTANCE (it is kept otherwise)\n"
    "  --antenna-azimuth  also add ANT_AZ, the initial bearing in whole degrees 0 to\n"
    "                     359 (the long-path one for ANT_PATH L), where it is missing\n"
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
    "(LINE CALL WWL KM CLAIMED COMPUTED NOTE), then the totals.\n"
    "  --all              a row for every contact\n"
    "  --fix              write the log instead, with each contact's points, CQSOP,\n"
    "                     CToSc where it equalled CQSOP, CODXC as CALL;WWL;POINTS\n"
    "                     unless it names the best contact already, and the\n"
    "                     [QSORecords;N] count of contact lines; every other byte\n"
    "                     as it was. A log without one valid PWWLo, with a contact\n"
    "                     line that cannot be read or without [QSORecords] is not\n"
    "                     fixed.\n"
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
    "for a repeat of a call.\n"
    "  --band BAND        144, 432, 1.3G, 2m, 70cm, ...: the band, matched against\n"
    "                     BAND, or FREQ when BAND is missing (default: the one\n"
    "                     contest band the log is on)\n"
    "  --from TIME        the contest's start, such as 2026-05-02T14:00Z\n"
    "  --to TIME          its end, not included\n"
    "  --header FILE      REG1TEST header lines (TName=, PCall=, PWWLo=, PSect=,\n"
    "                     RName=, SPowe=, ...) and an optional [Remarks] section\n"
    "  --call CALL        PCall, over the header file; else STATION_CALLSIGN or\n"
    "                     OPERATOR of the log\n"
    "  --locator LOCATOR  PWWLo, six characters, over the header file; else\n"
    "                     MY_GRIDSQUARE of the log\n"
    "  --contest NAME     TName, over the header file\n"
    "  --section SECTION  PSect, over the header file\n"
    "A contact that cannot be entered is named and left out; a missing call or\n"
    "locator, contacts from another MY_GRIDSQUARE, or no contact on the band give no\n"
    "entry.\n"
    "\n"
    "  --units UNIT       km, mi or nmi: taken by every command and changing\n"
    "                     nothing, since ADIF's DISTANCE and EDI's distances and\n"
    "                     points are defined in km. velmoro-log does not read the\n"
    "                     variable VELMORO_UNITS.\n"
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

struct LogOptions {
    enum class Format { Adif, Edi };
    Format format = Format::Adif;
    adif::DistanceOptions distance;
    bool fix = false;
    bool all = false;
    bool fromEdi = false;
    bool fromAdif = false;
    EntryRequest entry;
    std::optional<std::string_view> headerFile;
    std::string_view firstEntryOption;  ///< an option that goes with --from-adif, for messages
    std::optional<std::string_view> file;
    bool help = false;
    bool version = false;
};

/// "1 contact", "2 contacts".
std::string counted(std::uint64_t count, const char* one, const char* many);

/// The options of `velmoro-log adif` and `velmoro-log edi`; nothing, with `error` set, when the
/// command line is wrong.
std::optional<LogOptions> parseLogOptions(std::span<const std::string_view> args,
                                          std::string& error);

}  // namespace velmoro::cli
