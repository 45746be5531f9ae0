// velmoro-path --sun over 2,000 random pairs on one date, whole process, beside the same pairs
// with --wgs84: the date's sun is worked out once, so each pair should cost little more than a
// geodesic. The runs alternate, so that a passing load on the machine falls on both alike.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/random_locators.h"
#include "bench/run_program.h"

namespace {

constexpr std::size_t PAIR_COUNT = 2'000;  // a contest log's worth of contacts
constexpr int ALTERNATE_RUNS = 11;         // medians of this many runs of each

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    char path[] = "/tmp/velmoro-sun-pairsXXXXXX";
    std::FILE* file = fdopen(mkstemp(path), "w");
    for (const auto& [from, to] : velmoro::bench::randomLocatorPairs(PAIR_COUNT)) {
        std::fprintf(file, "%s %s\n", from.c_str(), to.c_str());
    }
    std::fclose(file);

    const std::vector<std::string> sun{"--sun", "--date", "2026-06-21"};
    const std::vector<std::string> wgs84{"--wgs84"};
    std::vector<double> sunSeconds;
    std::vector<double> wgs84Seconds;
    long sunPeak = 0;
    for (int run = 0; run < ALTERNATE_RUNS; ++run) {
        const auto withSun = velmoro::bench::runProgram(VELMORO_PATH_EXECUTABLE, sun, path);
        const auto withWgs84 = velmoro::bench::runProgram(VELMORO_PATH_EXECUTABLE, wgs84, path);
        sunSeconds.push_back(withSun.seconds);
        wgs84Seconds.push_back(withWgs84.seconds);
        sunPeak = std::max(sunPeak, withSun.peakKilobytes);
    }
    std::remove(path);

    const double sunTime = median(sunSeconds);
    const double wgs84Time = median(wgs84Seconds);
    std::printf("pairs, one date, output to /dev/null  %zu (medians of %d alternating runs)\n",
                PAIR_COUNT, ALTERNATE_RUNS);
    std::printf("--wgs84                               %.3f s\n", wgs84Time);
    std::printf("--sun --date 2026-06-21               %.3f s, peak memory %.1f MB\n", sunTime,
                sunPeak / 1024.0);
    std::printf("ratio                                 %.2f (target: at most 10)\n",
                sunTime / wgs84Time);
    return 0;
}
