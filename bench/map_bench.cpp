// velmoro-map, whole process, the median time of a few runs and the peak resident memory:
// a 1000 x 1000 map at ranges from 1 km to the whole world, each against the whole world's; and a
// 2000 x 2000 map with land, borders and 10,000 target paths taken from an ADIF log, as PNG, SVG
// and PDF, over the whole world (1:50 million) and out to 3000 km (1:10 million).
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

/// The median time and the highest peak memory of a few runs of velmoro-map.
Run medianRun(const std::vector<std::string>& args) {
    std::vector<Run> runs;
    for (int i = 0; i < RUNS; ++i) {
        runs.push_back(velmoro::bench::runProgram(VELMORO_MAP_EXECUTABLE, args));
    }
    std::sort(runs.begin(), runs.end(),
              [](const Run& a, const Run& b) { return a.seconds < b.seconds; });
    long peak = 0;
    for (const Run& run : runs) {
        peak = std::max(peak, run.peakKilobytes);
    }
    return {runs[RUNS / 2].seconds, peak};
}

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

    const std::string picture = dir + "/map.png";
    std::printf("1000 x 1000 from JN61FV, land and borders   time (median of %d)      peak memory\n",
                RUNS);
    const Run world = medianRun({"--home", "JN61FV", "-o", picture});
    for (const char* range : {"1", "5", "20", "100", "800", "3000", ""}) {
        std::vector<std::string> args{"--home", "JN61FV", "-o", picture};
        if (*range != '\0') {
            args.insert(args.end(), {"--range", range});
        }
        const Run run = *range != '\0' ? medianRun(args) : world;
        std::printf("%-40s  %.3f s (%.2f x world)  %.1f MB (%.2f x world)\n",
                    *range != '\0' ? (std::string("--range ") + range).c_str() : "whole world",
                    run.seconds, run.seconds / world.seconds, run.peakKilobytes / 1024.0,
                    static_cast<double>(run.peakKilobytes) / world.peakKilobytes);
    }
    std::printf("(target: every range within 1.5 x the whole world's time and peak memory)\n\n");

    std::printf("2000 x 2000, land, borders, %zu paths from a log   time (median of %d)  peak memory\n",
                CONTACTS, RUNS);
    for (const char* range : {"", "3000"}) {
        for (const char* format : {"png", "svg", "pdf"}) {
            const std::string output = dir + "/map." + format;
            std::vector<std::string> args{"--log", log, "--size", "2000", "-o", output};
            if (*range != '\0') {
                args.insert(args.end(), {"--range", range});
            }
            const Run run = medianRun(args);
            std::printf("%-4s %-18s                           %.2f s%s  %.1f MB\n", format,
                        *range != '\0' ? "--range 3000, 1:10m" : "whole world, 1:50m",
                        run.seconds, std::string(format) == "png" ? " (target: under 1)" : "",
                        run.peakKilobytes / 1024.0);
            std::remove(output.c_str());
        }
    }
    std::remove(picture.c_str());
    std::remove(log.c_str());
    rmdir(dir.c_str());
    return 0;
}
