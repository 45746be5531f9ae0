// velmoro-path in batch mode over a million random records, whole process against whole process:
// the tool beside a plain program that does the same arithmetic and prints the same bytes
// (plain_path), what each option costs next to the default table, and the tool's peak resident
// memory. The runs alternate, so that a passing load on the machine falls on all of them alike.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/random_locators.h"
#include "bench/run_program.h"

namespace {

constexpr std::size_t RECORD_COUNT = 1'000'000;  // the size the tool is held to
constexpr int ALTERNATE_RUNS = 7;                // medians of this many runs of each
constexpr int OPTION_RUNS = 3;                   // for the options without a target

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/// Writes a temporary input file, one record a line, and returns its path.
template <typename WriteRecord>
std::string inputFile(WriteRecord writeRecord) {
    char path[] = "/tmp/velmoro-recordsXXXXXX";
    std::FILE* file = fdopen(mkstemp(path), "w");
    for (std::size_t i = 0; i < RECORD_COUNT; ++i) {
        writeRecord(file);
    }
    std::fclose(file);
    return path;
}

std::string contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

int main() {
    velmoro::bench::RandomLocators locators;
    const std::string pairs = inputFile([&](std::FILE* file) {
        const std::string from = locators.next();
        std::fprintf(file, "%s %s\n", from.c_str(), locators.next().c_str());
    });
    const std::string singles =
        inputFile([&](std::FILE* file) { std::fprintf(file, "%s\n", locators.next().c_str()); });
    std::mt19937 generator(20261211);
    std::uniform_real_distribution<double> latitude(-90, 90);
    std::uniform_real_distribution<double> longitude(-180, 180);
    const std::string points = inputFile([&](std::FILE* file) {
        std::fprintf(file, "%.6f %.6f\n", latitude(generator), longitude(generator));
    });

    // Both programs must print the same bytes, or the comparison means nothing.
    const std::string toolOutput = pairs + ".tool";
    const std::string plainOutput = pairs + ".plain";
    velmoro::bench::runProgram(VELMORO_PATH_EXECUTABLE, {}, pairs.c_str(), toolOutput.c_str());
    velmoro::bench::runProgram(PLAIN_PATH_EXECUTABLE, {}, pairs.c_str(), plainOutput.c_str());
    const bool identical = contents(toolOutput) == contents(plainOutput);
    std::remove(toolOutput.c_str());
    std::remove(plainOutput.c_str());
    if (!identical) {
        std::fprintf(stderr, "velmoro-path and plain_path printed different bytes\n");
        return 1;
    }

    struct Contender {
        const char* name;
        const char* program;
        std::vector<std::string> args;
        const std::string& input;
        int runs;
    };
    const std::vector<Contender> contenders = {
        {"plain_path", PLAIN_PATH_EXECUTABLE, {}, pairs, ALTERNATE_RUNS},
        {"velmoro-path", VELMORO_PATH_EXECUTABLE, {}, pairs, ALTERNATE_RUNS},
        {"--long-path", VELMORO_PATH_EXECUTABLE, {"--long-path"}, pairs, ALTERNATE_RUNS},
        {"--rotctl", VELMORO_PATH_EXECUTABLE, {"--rotctl"}, pairs, ALTERNATE_RUNS},
        {"--contest", VELMORO_PATH_EXECUTABLE, {"--contest"}, pairs, OPTION_RUNS},
        {"--wgs84", VELMORO_PATH_EXECUTABLE, {"--wgs84"}, pairs, OPTION_RUNS},
        {"--to-latlon", VELMORO_PATH_EXECUTABLE, {"--to-latlon"}, singles, OPTION_RUNS},
        {"--to-locator --precision 8",
         VELMORO_PATH_EXECUTABLE,
         {"--to-locator", "--precision", "8"},
         points,
         OPTION_RUNS},
    };
    std::map<std::string, std::vector<double>> seconds;
    std::map<std::string, long> peakKilobytes;
    for (int round = 0; round < ALTERNATE_RUNS; ++round) {
        for (const Contender& contender : contenders) {
            if (round >= contender.runs) {
                continue;
            }
            const auto run = velmoro::bench::runProgram(contender.program, contender.args,
                                                        contender.input.c_str());
            seconds[contender.name].push_back(run.seconds);
            peakKilobytes[contender.name] =
                std::max(peakKilobytes[contender.name], run.peakKilobytes);
        }
    }
    for (const std::string& path : {pairs, singles, points}) {
        std::remove(path.c_str());
    }

    const double plain = median(seconds["plain_path"]);
    const double tool = median(seconds["velmoro-path"]);
    std::printf("records, output to /dev/null   %zu (medians of %d alternating runs)\n",
                RECORD_COUNT, ALTERNATE_RUNS);
    std::printf("plain_path                     %.3f s\n", plain);
    std::printf("velmoro-path batch             %.3f s\n", tool);
    std::printf("ratio                          %.2f (target: at most 1.15)\n", tool / plain);
    std::printf("\noption                      time      over the default batch  peak memory\n");
    for (const Contender& contender : contenders) {
        if (contender.program != std::string(VELMORO_PATH_EXECUTABLE)) {
            continue;
        }
        const double time = median(seconds[contender.name]);
        std::printf("%-26s  %.3f s   %.2f                     %.1f MB\n", contender.name, time,
                    time / tool, peakKilobytes[contender.name] / 1024.0);
    }
    std::printf("(targets: --long-path and --rotctl at most 1.10; peak memory under 10 MB)\n");
    return 0;
}
