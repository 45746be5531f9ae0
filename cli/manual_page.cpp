// Writes a manual page from its template: each line "@OPTIONS NAME@" becomes the option table
// NAME as the help shows it, and "@VERSION@" the project's version, so that the page and --help
// cannot drift apart. Run by the build.
// Usage: velmoro-manual-page TEMPLATE OUTPUT VERSION
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <span>
#include <sstream>
#include <string>

#include "cli/log/log_help.h"
#include "cli/map/map_help.h"
#include "cli/option_table.h"
#include "cli/path/path_help.h"

namespace {

using velmoro::cli::OptionHelp;

const std::map<std::string, std::span<const OptionHelp>> TABLES{
    {"velmoro-path", velmoro::cli::PATH_OPTIONS},
    {"velmoro-map", velmoro::cli::MAP_OPTIONS},
    {"adif", velmoro::cli::ADIF_OPTIONS},
    {"edi", velmoro::cli::EDI_OPTIONS},
    {"edi --from-adif", velmoro::cli::ENTRY_OPTIONS},
    {"check", velmoro::cli::CHECK_OPTIONS},
    {"every command", velmoro::cli::UNITS_OPTIONS},
};

constexpr std::string_view OPTIONS_MARK = "@OPTIONS ";
constexpr std::string_view VERSION_MARK = "@VERSION@";

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "Usage: velmoro-manual-page TEMPLATE OUTPUT VERSION\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "velmoro-manual-page: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::ostringstream page;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.starts_with(OPTIONS_MARK) && line.ends_with('@')) {
            const std::string name =
                line.substr(OPTIONS_MARK.size(), line.size() - OPTIONS_MARK.size() - 1);
            const auto table = TABLES.find(name);
            if (table == TABLES.end()) {
                std::cerr << argv[1] << ":" << number << ": no option table '" << name << "'\n";
                return 1;
            }
            page << velmoro::cli::manualOptions(table->second);
            continue;
        }
        for (std::size_t at = line.find(VERSION_MARK); at != std::string::npos;
             at = line.find(VERSION_MARK, at)) {
            line.replace(at, VERSION_MARK.size(), argv[3]);
        }
        page << line << '\n';
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << page.str();
    out.close();
    if (!out) {
        std::cerr << "velmoro-manual-page: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
