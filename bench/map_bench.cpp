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

/// The median times and the highest peak memory of runs of velmoro-map.
Run summary(std::vector<Run> runs) {
    long peak = 0;
    std::vector<double> cpu;
    for (const Run& run : runs) {
        peak = std::max(peak, run.peakKilobytes);
        cpu.push_back(run.cpuSeconds);
    }
    std::sort(runs.begin(), runs.end(),
              [](const Run& a, const Run& b) { return a.seconds < b.seconds; });
    std::sort(cpu.begin(), cpu.end());
    return {runs[runs.size() / 2].seconds, peak, cpu[cpu.size() / 2]};
}

Run medianRun(const std::vector<std::string>& args) {
    std::vector<Run> runs;
    for (int i = 0; i < RUNS; ++i) {
        runs.push_back(velmoro::bench::runProgram(VELMORO_MAP_EXECUTABLE, args));
    }
    return summary(runs);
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

    // Each range runs in turn with the whole world, so that both meet the same load.
    const std::string picture = dir + "/map.png";
    const std::vector<std::string> worldArgs{"--home", "JN61FV", "-o", picture};
    std::printf(
        "1000 x 1000 from JN61FV, land and borders: time and processor time (medians of %d),"
        " peak memory\n",
        RUNS);
    std::vector<Run> worldRuns;
    for (const char* range : {"1", "5", "20", "100", "800", "3000"}) {
        std::vector<std::string> args = worldArgs;
        args.insert(args.end(), {"--range", range});
        std::vector<Run> rangeRuns;
        std::vector<Run> besideRuns;
        for (int i = 0; i < RUNS; ++i) {
            besideRuns.push_back(velmoro::bench::runProgram(VELMORO_MAP_EXECUTABLE, worldArgs));
            rangeRuns.push_back(velmoro::bench::runProgram(VELMORO_MAP_EXECUTABLE, args));
        }
        worldRuns.insert(worldRuns.end(), besideRuns.begin(), besideRuns.end());
        const Run run = summary(rangeRuns);
        const Run world = summary(besideRuns);
        std::printf(
            "--range %-5s  %.3f s (%.2f x world), processor %.3f s (%.2f x)  %.1f MB (%.2f x)\n",
            range, run.seconds, run.seconds / world.seconds, run.cpuSeconds,
            run.cpuSeconds / world.cpuSeconds, run.peakKilobytes / 1024.0,
            static_cast<double>(run.peakKilobytes) / world.peakKilobytes);
    }
    const Run world = summary(worldRuns);
    std::printf("whole world    %.3f s, processor %.3f s  %.1f MB\n", world.seconds,
                world.cpuSeconds, world.peakKilobytes / 1024.0);
    std::printf("(target: every range within 1.5 x the whole world's time and peak memory)\n\n");

    std::printf(
        "2000 x 2000, land, borders, %zu paths from a log: time and processor time (medians"
        " of %d), peak memory\n",
        CONTACTS, RUNS);
    for (const char* range : {"", "3000"}) {
        for (const char* format : {"png", "svg", "pdf"}) {
            const std::string output = dir + "/map." + format;
            std::vector<std::string> args{"--log", log, "--size", "2000", "-o", output};
            if (*range != '\0') {
                args.insert(args.end(), {"--range", range});
            }
            const Run run = medianRun(args);
            std::printf("%-4s %-20s %.2f s%s, processor %.2f s  %.1f MB\n", format,
                        *range != '\0' ? "--range 3000, 1:10m" : "whole world, 1:50m", run.seconds,
                        std::string(format) == "png" ? " (target: under 1)" : "", run.cpuSeconds,
                        run.peakKilobytes / 1024.0);
            std::remove(output.c_str());
        }
    }
    std::remove(picture.c_str());
    std::remove(log.c_str());
    rmdir(dir.c_str());
    return 0;
}
