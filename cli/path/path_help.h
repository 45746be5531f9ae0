// What velmoro-path says of itself: its usage, and the help whose option table is also the
// OPTIONS section of its manual page.
#pragma once

#include <string>
#include <string_view>

#include "cli/option_table.h"

namespace velmoro::cli {

// The usage lines that open --help. Each line shows one mode with the operands it takes; the last
// shows the batch form that reads records from standard input.
inline constexpr std::string_view PATH_USAGE =
    "Usage: velmoro-path [--long-path] [--rotctl] LOCATOR1 LOCATOR2\n"
    "       velmoro-path --contest | --wgs84 LOCATOR1 LOCATOR2\n"
    "       velmoro-path --to-latlon LOCATOR\n"
    "       velmoro-path --to-locator [--precision 4|6|8] LATITUDE LONGITUDE\n"
    "       velmoro-path --sun [--date YYYY-MM-DD] LOCATOR1 LOCATOR2\n"
    "       velmoro-path [OPTIONS] [-] < RECORDS\n"
    "Options for distances: --units km|mi|nmi\n";

/// Where the descriptions of the options start in --help.
inline constexpr std::size_t PATH_HELP_COLUMN = 19;

// The description between the usage and the option table. It covers what the default mode prints,
// the single and batch forms, how record fields are split, which lines are skipped, and how an
// invalid field shows. It ends with the Options heading so that the table follows directly.
inline constexpr std::string_view PATH_ABOUT =
    "\n"
    "Great-circle distance in whole kilometres and antenna bearing in whole degrees\n"
    "clockwise from north, from LOCATOR1 (where the antenna stands) to LOCATOR2 (where\n"
    "it should point), with the figures of the Velmoro utility window. A locator is a\n"
    "Maidenhead grid locator of 6 characters, such as JN45LL; 4 characters stand for\n"
    "subsquare LL of that square. Lower case is accepted.\n"
    "\n"
    "With two locators, prints KM<TAB>AZ.\n"
    "Without them, or with -, reads records from standard input, one per line, their\n"
    "fields separated by blanks or tabs; blank lines and lines starting with # are\n"
    "skipped, and so is a byte-order mark at the start. Prints each record's fields\n"
    "(locators upper-cased) and its results, tab-separated, in input order; a record\n"
    "with an invalid field shows ?????? in its results. Errors go to standard error\n"
    "with their line number; every write is checked.\n"
    "\n"
    "Options:\n";

// Each entry gives the option's name, its argument's name (empty for a flag), the help text whose
// newlines start continuation lines under the description column, a further note, and, for options
// taking a value, the values accepted. The same table is handed to OptionReader in parseOptions,
// so the options read and the options documented come from one list.
inline constexpr OptionHelp PATH_OPTIONS[] = {
    {"--long-path", "",
     "add the long path: KM AZ LONG_KM LONG_AZ, the long way round\n"
     "the same great circle; LONG_AZ is the bearing shown plus 180,\n"
     "modulo 360 (180 for two identical locators, which show 0)",
     ""},
    {"--contest", "",
     "instead, the IARU Region 1 VHF/UHF contest distance between\n"
     "the locators' centres, 111.2 km per degree, cut to two\n"
     "decimals, and the points: one per kilometre commenced, so\n"
     "POINTS is always the whole km printed plus one (KM POINTS)",
     ""},
    {"--wgs84", "",
     "instead, the geodesic on the WGS84 ellipsoid between the\n"
     "locators' centres: km and initial bearing, one decimal each",
     "Two identical centres give 0.0 km at bearing 0.0."},
    {"--to-latlon", "",
     "print the latitude and longitude of a locator's centre, six\n"
     "decimals, north and east positive (LAT LON)",
     ""},
    {"--to-locator", "",
     "print the locator of a point: LATITUDE -90 to 90 and\n"
     "LONGITUDE -180 to 180, decimal degrees, north and east positive",
     "Plain decimals: an optional sign, digits and a point, no exponent. The cell is decided from "
     "the decimal digits exactly: a point on the edge between two cells belongs to the one north "
     "or east of it, at every precision. The north pole and longitude 180 fall in the last row and "
     "column."},
    {"--precision", "N",
     "characters of the locator --to-locator prints: 4, 6 (the\n"
     "default) or 8",
     "", "4, 6 or 8"},
    {"--sun", "",
     "instead, sunrise and sunset at the centres of both locators\n"
     "on a UTC date, HH:MM UTC (the sun's centre 0.833 degrees\n"
     "below the horizon; 'polar day' or 'polar night' where it\n"
     "does not rise or set), then the greyline: when both ends\n"
     "have the sun between 6 and 0.833 degrees below the horizon,\n"
     "as HH:MM-HH:MM spans, or 'none'\n"
     "(RISE1 SET1 RISE2 SET2 GREYLINE)",
     "A crossing that falls on the day before or after shows as --:--. The sun's position comes "
     "from libnova, worked out once for the date and shared by every pair of a batch."},
    {"--date", "DATE", "the UTC date of --sun, YYYY-MM-DD; today when not given",
     "A date that does not exist is an error that names the part that is wrong.", "YYYY-MM-DD"},
    {"--units", "UNIT",
     "km (the default), mi (statute miles, 1.609344 km) or nmi\n"
     "(nautical miles, 1.852 km) for the distances of the window's\n"
     "figures, --long-path and --wgs84, whole units rounded half\n"
     "up as the window rounds km; the environment variable\n"
     "VELMORO_UNITS gives the default and --units wins over it.\n"
     "Accepted with every option: the contest distance and points\n"
     "stay in km, as the IARU rule defines them",
     "So --units km prints exactly what the tool prints without it.", "km, mi or nmi"},
    {"--rotctl", "",
     "print a rotator command 'P AZ 0' per pair instead (AZ 0 to 359;\n"
     "the long-path bearing with --long-path), for rotctl",
     "A pair with an invalid locator gets no command."},
    HELP_OPTION,
    VERSION_OPTION,
};

// The text after the option table: locator lengths for the modes other than the default, the exit
// statuses and examples of each mode's columns. The examples agree with one another. In the
// long-path line, 476 plus 39465 is 39941 km, once round the great circle, and 328 plus 180 modulo
// 360 is 148. The contest points 44 are the whole 43 km plus one. The miles figure 689 is 1109 km
// divided by 1.609344, about 689.1.
inline constexpr std::string_view PATH_NOTES =
    "\n"
    "--contest, --wgs84, --to-latlon and --sun take locators of 4, 6, 8 or 10\n"
    "characters, each naming its own cell at its centre: JN45 is the whole square,\n"
    "JN45LL27 cuts the subsquare 10 by 10 and JN45LL27AX that cell 24 by 24.\n"
    "\n"
    "Exit status: 0 when every record had its result, 1 for an invalid input or a\n"
    "malformed line, 2 for a wrong command line.\n"
    "\n"
    "Examples:\n"
    "  $ velmoro-path JN61FV JN45OL\n"
    "  476\t328\n"
    "  $ velmoro-path --long-path JN61FV JN45OL\n"
    "  476\t328\t39465\t148\n"
    "  $ velmoro-path --contest JO55WW JO65FR\n"
    "  43.17\t44\n"
    "  $ velmoro-path --wgs84 JN61FV JN45OL\n"
    "  476.5\t327.8\n"
    "  $ velmoro-path --units mi JN45LL JO45LL\n"
    "  689\t360\n"
    "  $ velmoro-path --to-latlon JN45LL\n"
    "  45.479167\t8.958333\n"
    "  $ velmoro-path --to-locator --precision 8 41.9028 12.4964\n"
    "  JN61FV96\n"
    "  $ printf 'jn61fv jn45ol\\nJN45LL JO45LL\\n' | velmoro-path\n"
    "  JN61FV\tJN45OL\t476\t328\n"
    "  JN45LL\tJO45LL\t1109\t360\n"
    "  $ velmoro-path --sun --date 2014-01-01 JN48QM JN61FV\n"
    "  07:15\t15:38\t06:38\t15:50\t15:50-16:14\n"
    "  $ velmoro-path --rotctl JN61FV JN45OL | rotctl -m 1 -\n";

/// velmoro-path --help.
inline std::string pathHelp() {
    // Assembles the full --help in order: usage, description, the option table laid out with
    // descriptions at column 19, then the notes.
    return std::string(PATH_USAGE) + std::string(PATH_ABOUT) +
           helpOptions(PATH_OPTIONS, PATH_HELP_COLUMN) + std::string(PATH_NOTES);
}

}  // namespace velmoro::cli
