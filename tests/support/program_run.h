// A program's function run as its process would run, with standard input, output and error held
// in memory, for tests and fuzzers that call runPathTool, runLogTool or runMapTool directly.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

namespace velmoro::testing {

struct ProgramRun {
    int status;
    std::string out;
    std::string err;
};

/// Runs `program(args, in, out, err)` with `input` as its standard input and gives back its exit
/// status and everything it wrote to standard output and standard error. Given `outStream` (such
/// as /dev/full), standard output goes there instead and `out` stays empty.
template <typename Program>
ProgramRun runProgram(Program program, std::span<const std::string_view> args,
                      std::string_view input = {}, std::FILE* outStream = nullptr) {
    std::string buffer(input);
    // fmemopen cannot open an empty buffer; an empty input is an empty file.
    std::FILE* in =
        buffer.empty() ? std::fopen("/dev/null", "r") : fmemopen(buffer.data(), buffer.size(), "r");
    char* outData = nullptr;
    std::size_t outSize = 0;
    char* errData = nullptr;
    std::size_t errSize = 0;
    std::FILE* out = outStream ? outStream : open_memstream(&outData, &outSize);
    std::FILE* err = open_memstream(&errData, &errSize);
    if (in == nullptr || out == nullptr || err == nullptr) {
        std::perror("runProgram");
        std::abort();
    }
    const int status = program(args, in, out, err);
    std::fclose(in);
    if (!outStream) {
        std::fclose(out);
    }
    std::fclose(err);
    ProgramRun run{status, std::string(outData ? outData : "", outSize),
                   std::string(errData, errSize)};
    std::free(outData);
    std::free(errData);
    return run;
}

}  // namespace velmoro::testing
