// velmoro-map drawing a 2000 x 2000 map with land, borders and 10,000 target paths taken from an
// ADIF log, whole process, as PNG, SVG and PDF: the median time of a few runs and the peak
// resident memory.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/random_locators.h"
#include "bench/run_program.h"

namespace {

constexpr std::size_t CONTACTS = 10'000;
constexpr int RUNS = 5;  // odd, for a true median

using Run = velmoro::bench::ProgramRun;

}  // namespace

int main() {
    char folder[] = "/tmp/velmoro-mapXXXXXX";
    const std::string dir = mkdtemp(folder);
    const std::string log = dir + "/contacts.adi";
    velmoro::bench::RandomLocators locators;
    std::FILE* file = std::fopen(log.c_str(), "w");
    std::fprintf(file, "Generated for the benchmark <EOH>\n");
    for (std::size_t i = 0; i < CONTACTS; ++i) {
        std::fprintf(file, "<CALL:6>DL%04zu <GRIDSQUARE:6>%s <MY_GRIDSQUARE:6>JN61FV <EOR>\n", i,
                     locators.next().c_str());
    }
    std::fclose(file);

    std::printf("2000 x 2000, land, borders, %zu paths from a log   time (median of %d)  peak memory\n",
                CONTACTS, RUNS);
    for (const char* format : {"png", "svg", "pdf"}) {
        const std::string output = dir + "/map." + format;
        std::vector<Run> runs;
        for (int i = 0; i < RUNS; ++i) {
            runs.push_back(velmoro::bench::runProgram(VELMORO_MAP_EXECUTABLE,
                                                      {"--log", log, "--size", "2000", "-o", output}));
        }
        std::sort(runs.begin(), runs.end(),
                  [](const Run& a, const Run& b) { return a.seconds < b.seconds; });
        long peak = 0;
        for (const Run& run : runs) {
            peak = std::max(peak, run.peakKilobytes);
        }
        std::printf("%-4s                                               %.2f s%s  %.1f MB\n",
                    format, runs[RUNS / 2].seconds,
                    std::string(format) == "png" ? " (target: under 1)" : "", peak / 1024.0);
        std::remove(output.c_str());
    }
    std::remove(log.c_str());
    rmdir(dir.c_str());
    return 0;
}
