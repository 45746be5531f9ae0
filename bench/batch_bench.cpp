// velmoro-path in batch mode over a million random records, beside the same calculation runs made
// in this process: how much reading and writing add, the tool's peak resident memory, and what
// each option costs next to the default table.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/random_locators.h"
#include "tests/support/field_store.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t RECORD_COUNT = 1'000'000;  // the size the tool is held to
constexpr int REPEATS = 3;                       // the best of a few runs hides passing noise

double seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

double inProcessSeconds(const std::vector<std::pair<std::string, std::string>>& pairs) {
    velmoro::FieldStore store;
    std::size_t checksum = 0;
    const auto start = Clock::now();
    for (const auto& [from, to] : pairs) {
        store.writeText(velmoro::Field::Text3, velmoro::asciiText(from));
        store.writeText(velmoro::Field::Text5, velmoro::asciiText(to));
        velmoro::runCalculation(store);
        checksum += store.text(velmoro::Field::Text6).size();
    }
    const double elapsed = seconds(Clock::now() - start);
    if (checksum == 0) {
        std::fprintf(stderr, "no results\n");
    }
    return elapsed;
}

struct ToolRun {
    double seconds;
    long peakKilobytes;
};

ToolRun runTool(const char* inputPath, const std::vector<const char*>& options) {
    std::vector<char*> argv{const_cast<char*>("velmoro-path")};
    for (const char* option : options) {
        argv.push_back(const_cast<char*>(option));
    }
    argv.push_back(nullptr);
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(open(inputPath, O_RDONLY), STDIN_FILENO);
        dup2(open("/dev/null", O_WRONLY), STDOUT_FILENO);
        execv(VELMORO_PATH_EXECUTABLE, argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const double elapsed = seconds(Clock::now() - start);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "velmoro-path failed with status %d\n", status);
        std::exit(1);
    }
    return {elapsed, usage.ru_maxrss};
}

ToolRun bestRun(const char* inputPath, const std::vector<const char*>& options) {
    ToolRun best{1e9, 0};
    for (int i = 0; i < REPEATS; ++i) {
        const ToolRun run = runTool(inputPath, options);
        best.seconds = std::min(best.seconds, run.seconds);
        best.peakKilobytes = std::max(best.peakKilobytes, run.peakKilobytes);
    }
    return best;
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

}  // namespace

int main() {
    // The inputs are written as they are generated and the tool runs before this process holds
    // the pairs in memory: a child's peak resident memory counts what it inherited before exec.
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

    const ToolRun table = bestRun(pairs.c_str(), {});
    struct Variant {
        const char* name;
        const std::string& input;
        std::vector<const char*> options;
    };
    const Variant variants[] = {
        {"--long-path", pairs, {"--long-path"}},
        {"--contest", pairs, {"--contest"}},
        {"--wgs84", pairs, {"--wgs84"}},
        {"--rotctl", pairs, {"--rotctl"}},
        {"--to-latlon", singles, {"--to-latlon"}},
        {"--to-locator --precision 8", points, {"--to-locator", "--precision", "8"}},
    };
    std::vector<std::pair<const char*, ToolRun>> optionRuns;
    for (const Variant& variant : variants) {
        optionRuns.emplace_back(variant.name, bestRun(variant.input.c_str(), variant.options));
    }
    for (const std::string& path : {pairs, singles, points}) {
        std::remove(path.c_str());
    }

    const auto inMemory = velmoro::bench::randomLocatorPairs(RECORD_COUNT);
    double inProcess = 1e9;
    for (int i = 0; i < REPEATS; ++i) {
        inProcess = std::min(inProcess, inProcessSeconds(inMemory));
    }

    std::printf("records                %zu\n", RECORD_COUNT);
    std::printf("in-process runs        %.3f s\n", inProcess);
    std::printf("velmoro-path batch     %.3f s\n", table.seconds);
    std::printf("ratio                  %.2f (target: at most 2)\n", table.seconds / inProcess);
    std::printf("peak resident memory   %.1f MB (target: under 25 MB)\n",
                table.peakKilobytes / 1024.0);
    std::printf("\noption                      time      over the default batch  peak memory\n");
    for (const auto& [name, run] : optionRuns) {
        std::printf("%-26s  %.3f s   %.2f                     %.1f MB\n", name, run.seconds,
                    run.seconds / table.seconds, run.peakKilobytes / 1024.0);
    }
    return 0;
}
