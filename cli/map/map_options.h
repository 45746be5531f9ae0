// velmoro-map's command line: the usage, the help and the options.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "geo/sun.h"

namespace velmoro::cli {

inline constexpr std::string_view MAP_USAGE =
    "Usage: velmoro-map --home LOCATOR [-o FILE] [--size PIXELS] [--range DISTANCE]\n"
    "                   [--units km|mi|nmi] [--grid] [--long-path] [--greyline [TIME]]\n"
    "                   [--log FILE] [TARGET ...]\n";

inline constexpr std::string_view MAP_HELP =
    "\n"
    "Draws the world as seen from LOCATOR on an azimuthal equidistant map: every\n"
    "straight line from the centre is a great circle, its direction the beam heading\n"
    "and its length the distance. Each TARGET, a locator or LOCATOR=LABEL, gets a red\n"
    "path from the centre, a point and its label. Without TARGETs (or with -) they\n"
    "come from standard input, one a line (LOCATOR LABEL too); --log takes them from\n"
    "a log instead. A label with no free place beside its point is left out, and\n"
    "the title counts those left out.\n"
    "\n"
    "  --home LOCATOR   the station, 4, 6, 8 or 10 characters (a log's own when not\n"
    "                   given)\n"
    "  -o, --output FILE  the map, as .png, .svg or .pdf by its extension\n"
    "                   (default beam-map.png); a file is replaced only once the\n"
    "                   new one is complete, a FIFO or device is written into\n"
    "  --size PIXELS    width and height, 200 to 10000 (default 1000)\n"
    "  --range DISTANCE the distance at the rim, in the unit of --units (default:\n"
    "                   out to the antipode)\n"
    "  --units UNIT     km (the default), mi (statute miles, 1.609344 km) or nmi\n"
    "                   (nautical miles, 1.852 km): --range, the range rings and\n"
    "                   their labels, the scale bar and the title; the environment\n"
    "                   variable VELMORO_UNITS gives the default, --units wins\n"
    "  --grid           the Maidenhead fields with their names, and the squares\n"
    "                   named (JN61) on ranges up to 3000 km\n"
    "  --long-path      also each long path, dashed\n"
    "  --greyline [YYYY-MM-DDTHH:MMZ]  the night side shaded at that moment (default:\n"
    "                   now), the twilight band lighter, the terminator as a line and\n"
    "                   the point where the sun stands overhead\n"
    "  --log FILE       the contacted stations of an ADIF or EDI log\n"
    "  -h, --help       show this help and exit\n"
    "  -V, --version    show the version and exit\n"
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

struct MapOptions {
    std::optional<std::string_view> home;
    std::string output = "beam-map.png";  ///< the bytes of the path as given
    int size = 1000;
    std::optional<double> range;  ///< in the unit of --units
    std::optional<std::string_view> units;
    bool grid = false;
    bool longPath = false;
    std::optional<std::string_view> log;
    std::optional<UtcTime> greyline;
    std::vector<std::string_view> targets;
    bool readStandardInput = false;
    bool help = false;
    bool version = false;
};

/// The options; nothing, with `error` set, when the command line is wrong.
std::optional<MapOptions> parseMapOptions(std::span<const std::string_view> args,
                                          std::string& error);

}  // namespace velmoro::cli
