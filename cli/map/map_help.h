// What velmoro-map says of itself: its usage, and the help whose option table is also the
// OPTIONS section of its manual page. Free of Qt, so that the manual page is written without it.
#pragma once

#include <string>
#include <string_view>

#include "cli/option_table.h"

namespace velmoro::cli {

// The continuation lines are indented 19 spaces, the length of "Usage: velmoro-map ", so the
// options line up under --home.
inline constexpr std::string_view MAP_USAGE =
    "Usage: velmoro-map --home LOCATOR [-o FILE] [--size PIXELS] [--range DISTANCE]\n"
    "                   [--units km|mi|nmi] [--grid] [--long-path] [--label-figures]\n"
    "                   [--greyline [TIME]] [--log FILE] [TARGET ...]\n";

/// Where the descriptions of the options start in --help.
inline constexpr std::size_t MAP_HELP_COLUMN = 19;

// The blank lines at its start and end separate the usage, this text and the option table when
// mapHelp joins them.
inline constexpr std::string_view MAP_ABOUT =
    "\n"
    "Draws the world as seen from LOCATOR on an azimuthal equidistant map: every\n"
    "straight line from the centre is a great circle, its direction the beam heading\n"
    "and its length the distance. Each TARGET, a locator or LOCATOR=LABEL, gets a red\n"
    "path from the centre, a point and its label. Without TARGETs (or with -) they\n"
    "come from standard input, one a line (LOCATOR LABEL too); --log takes them from\n"
    "a log instead. A label stands clear of every path, tied to its point by a thin\n"
    "line where it stands off; one with no free place is left out, and the title\n"
    "counts those left out. A target beyond --range gets an arrowhead on the rim and\n"
    "its distance on its label (\"Milano 476 km\"), and the title counts those too.\n"
    "\n";

// One table serves three uses. It drives helpOptions for --help and manualOptions for the OPTIONS
// section of the manual page. It is also passed to the OptionReader that parses the command line.
// So an option added or renamed here shows in all three, but still needs its own handler in
// parseMapOptions. The "\n" breaks set where --help wraps each description. The figures written
// here, 200 to 10000 for --size, must match the limits checked in parseMapOptions. The bracketed
// argument of --greyline marks its moment as optional.
inline constexpr OptionHelp MAP_OPTIONS[] = {
    {"--home", "LOCATOR",
     "the station, 4, 6, 8 or 10 characters (a log's own when not\n"
     "given)",
     "Without it and with --log, the log's own locator; without either, the program says no home "
     "was given.",
     "a locator"},
    {"-o, --output", "FILE",
     "the map, as .png, .svg or .pdf by its extension\n"
     "(default beam-map.png); a file is replaced only once the\n"
     "new one is complete, a FIFO or device is written into",
     "", "a file ending in .png, .svg or .pdf"},
    {"--size", "PIXELS", "width and height, 200 to 10000 (default 1000)", "",
     "pixels, 200 to 10000"},
    {"--range", "DISTANCE",
     "the distance at the rim, in the unit of --units (default:\n"
     "out to the antipode)",
     "", "a distance"},
    {"--units", "UNIT",
     "km (the default), mi (statute miles, 1.609344 km) or nmi\n"
     "(nautical miles, 1.852 km): --range, the range rings and\n"
     "their labels, the scale bar and the title; the environment\n"
     "variable VELMORO_UNITS gives the default, --units wins",
     "The range rings fall at round distances of it (100 mi, 200 mi ...).", "km, mi or nmi"},
    {"--grid", "",
     "the Maidenhead fields with their names, the squares\n"
     "named (JN61) on ranges up to 3000 km, and the subsquares\n"
     "(JN61FV) and 8-character squares (JN61FV55) where large\n"
     "enough to carry their names",
     "Once a square at the station's latitude can hold its name, each square carries its four "
     "characters in the part of it in view, where they fit inside it. A finer level is drawn "
     "once its cell at the station's latitude holds its own two characters with a quarter to "
     "spare (subsquares from about 100 km at any size, 8-character squares from about 10 km), "
     "each cell named at its centre by its whole locator where that fits with a quarter to "
     "spare, or by its own two characters (FV) where the cell is twice their size each way, so "
     "that the names stand apart; each coarser level's dotted line is heavier."},
    {"--long-path", "", "also each long path, dashed",
     "It leaves opposite the bearing, reaches the antipode on the rim and comes back from the rim "
     "at the bearing itself."},
    {"--label-figures", "",
     "each target's distance, in the unit of --units, and\n"
     "bearing on its label (\"Milano 476 km 328°\"); with\n"
     "--long-path the long path's after them",
     "The figures are velmoro-path's: whole units and whole degrees on its sphere, the long path "
     "after \"LP\" (\"Milano 476 km 328°, LP 39465 km 148°\")."},
    {"--greyline", "[YYYY-MM-DDTHH:MMZ]",
     "the night side shaded at that moment (default:\n"
     "now), the twilight band lighter, the terminator as a line and\n"
     "the point where the sun stands overhead",
     "The twilight band is where the sun is between 0.833 and 6 degrees below the horizon; the "
     "moment goes into the title. On this projection the night side is no band: it is drawn from "
     "the terminator's points in the projection."},
    {"--log", "FILE", "the contacted stations of an ADIF or EDI log",
     "Read by the same readers as velmoro-log(1) reads them, with the variants listed there, and "
     "labelled with their calls. A record or EDI line longer than 1 MiB is left out and named.",
     "a log file"},
    HELP_OPTION,
    VERSION_OPTION,
};

inline constexpr std::string_view MAP_NOTES =
    "\n"
    "Land and borders: Natural Earth (public domain), by way of world-atlas (ISC).\n"
    "\n"
    "Exit status: 0 when the map was written with every target, 1 when a target or a\n"
    "log line was left out or the map could not be written, 2 for a wrong command\n"
    "line.\n"
    "\n"
    "Examples:\n"
    "  $ velmoro-map --home JN61FV -o rome.png IO91WM=London FN20XR=New\\ York\n"
    "  $ velmoro-map --home JN61FV --long-path --grid -o rome.pdf PM95TQ\n"
    "  $ velmoro-map --log station.adi -o contacts.svg\n"
    "  $ velmoro-map --home FN31PR --units mi --range 500 -o vhf.png FN20XR\n"
    "  $ velmoro-map --home JN61FV --greyline 2026-12-21T16:00Z -o dusk.png \\\n"
    "        QF56OD=Sydney\n";

/// velmoro-map --help.
inline std::string mapHelp() {
    // The parts join in the order usage, description, option table, notes; only the table is
    // formatted at run time, aligned at MAP_HELP_COLUMN.
    return std::string(MAP_USAGE) + std::string(MAP_ABOUT) +
           helpOptions(MAP_OPTIONS, MAP_HELP_COLUMN) + std::string(MAP_NOTES);
}

}  // namespace velmoro::cli
