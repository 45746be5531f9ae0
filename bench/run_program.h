// Runs a program once, whole process, for the benchmarks: its time from fork to exit, the processor
// time it used and its peak resident memory. A program that fails ends the benchmark.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace velmoro::bench {

struct ProgramRun {
    double seconds;
    long peakKilobytes;
    double cpuSeconds = 0;  ///< user and system: what other work on the machine inflates least
};

/// Runs `program` with `args`, standard input from `inputPath` and standard output to
/// `outputPath`; standard error is dropped. Any exit status but `expectedStatus` ends the
/// benchmark.
inline ProgramRun runProgram(const char* program, const std::vector<std::string>& args,
                             const char* inputPath = "/dev/null",
                             const char* outputPath = "/dev/null", int expectedStatus = 0) {
    std::vector<char*> argv{const_cast<char*>(program)};
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(open(inputPath, O_RDONLY), STDIN_FILENO);
        dup2(open(outputPath, O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
        dup2(open("/dev/null", O_WRONLY), STDERR_FILENO);
        execv(program, argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != expectedStatus) {
        std::fprintf(stderr, "%s failed with status %d\n", program, status);
        std::exit(1);
    }
    const auto toSeconds = [](const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; };
    return {elapsed, usage.ru_maxrss, toSeconds(usage.ru_utime) + toSeconds(usage.ru_stime)};
}

/// The median time of `runs` runs of `program` with `args` and the highest peak memory of them.
inline ProgramRun medianOfRuns(int runs, const char* program, const std::vector<std::string>& args,
                               int expectedStatus = 0) {
    std::vector<ProgramRun> all;
    for (int i = 0; i < runs; ++i) {
        all.push_back(runProgram(program, args, "/dev/null", "/dev/null", expectedStatus));
    }
    std::sort(all.begin(), all.end(),
              [](const ProgramRun& a, const ProgramRun& b) { return a.seconds < b.seconds; });
    ProgramRun median = all[all.size() / 2];
    for (const ProgramRun& run : all) {
        median.peakKilobytes = std::max(median.peakKilobytes, run.peakKilobytes);
    }
    return median;
}

/// A new empty file from a mkstemps pattern with a four-character suffix, such as
/// "/tmp/velmoro-logXXXXXX.adi".
inline std::string temporaryPath(const char* pattern) {
    std::string path = pattern;
    close(mkstemps(path.data(), 4));
    return path;
}

/// The size of a file in millions of bytes.
inline double megabytes(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return static_cast<double>(info.st_size) / 1e6;
}

}  // namespace velmoro::bench
