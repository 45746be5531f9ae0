// The contest check core on a folder of EDI logs, as the command line will run it: read every
// *.edi file (in name order), check the contest, build every report; the reports are built and
// measured but not written. Prints the time of each step and the peak resident memory.
//
//   contest_check_core DIR
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "logs/contest_check.h"
#include "logs/contest_report.h"

namespace {

using Clock = std::chrono::steady_clock;

// Seconds since start, on the steady clock, so a change to the system time cannot skew a step's
// timing.
double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    // Anything but exactly one directory argument exits with 2, before any file is read.
    if (argc != 2) {
        std::fprintf(stderr, "usage: contest_check_core DIR\n");
        return 2;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
        if (entry.path().extension() == ".edi") {
            files.push_back(entry.path());
        }
    }
    // Sorting the paths puts the logs in name order, because the directory iterator promises no
    // order; the check receives the logs in this order.
    std::sort(files.begin(), files.end());

    // The read time covers both loading each file and parsing it; start is also the origin of the
    // printed total.
    const auto start = Clock::now();
    std::vector<velmoro::check::ContestLog> logs;
    std::size_t unreadable = 0;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        auto read = velmoro::check::readContestLog(file.filename().string(), text);
        // A log that fails to read is counted and left out, so the check runs on the rest instead
        // of the run stopping.
        if (auto* log = std::get_if<velmoro::check::ContestLog>(&read)) {
            logs.push_back(std::move(*log));
        } else {
            ++unreadable;
        }
    }
    const double readSeconds = secondsSince(start);

    const auto checkStart = Clock::now();
    const velmoro::check::ContestCheck check =
        velmoro::check::checkContest(std::move(logs), velmoro::check::iaruRegion1Rules());
    const double checkSeconds = secondsSince(checkStart);

    const auto reportStart = Clock::now();
    std::size_t reportBytes = 0;
    const velmoro::check::ReportContext context{"Generated contest", {}};
    const auto reports = velmoro::check::reportFiles(check);
    // Each report's text is built in full but only its size is kept, so building is timed without
    // any writing.
    for (const auto& report : reports) {
        reportBytes += velmoro::check::reportText(check, reports, report, context).size();
    }
    const std::string summary = velmoro::check::checkSummary(check);
    const double reportSeconds = secondsSince(reportStart);

    rusage usage{};
    // ru_maxrss is taken here as kilobytes, as Linux reports it, and divided by 1024 to print
    // megabytes.
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%s", summary.c_str());
    // The total is measured when this line runs, so it also counts the summary's output above.
    std::printf(
        "%zu logs (%zu unreadable): read %.3f s, check %.3f s, reports %.3f s (%.1f MB), "
        "total %.3f s, peak memory %.1f MB\n",
        files.size(), unreadable, readSeconds, checkSeconds, reportSeconds,
        static_cast<double>(reportBytes) / 1e6, secondsSince(start),
        static_cast<double>(usage.ru_maxrss) / 1024.0);
    return 0;
}
