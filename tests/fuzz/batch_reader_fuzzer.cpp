// velmoro-path's batch reader on arbitrary bytes, in every mode: never a crash, and exactly one
// output line with the mode's columns for each line that holds a record (a rotator command for
// each pair that has a bearing). The first byte picks the mode; lines may run past the 4 KiB line
// limit and the input past the 64 KiB output block.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/path/path_tool.h"
#include "fuzz_text.h"
#include "tests/support/program_run.h"

namespace {

struct Mode {
    std::vector<std::string_view> args;
    std::size_t fields;   // in a record
    std::size_t results;  // result columns after them; 0 for rotator commands
};

const Mode MODES[] = {
    {{}, 2, 2},
    {{"--long-path"}, 2, 4},
    {{"--rotctl"}, 2, 0},
    {{"--rotctl", "--long-path"}, 2, 0},
    {{"--contest"}, 2, 2},
    {{"--wgs84"}, 2, 2},
    {{"--to-latlon"}, 1, 2},
    {{"--to-locator", "--precision", "8"}, 2, 1},
    {{"--to-locator", "--precision", "4"}, 2, 1},
};

bool isControl(char32_t c) {
    return (c < 0x20 && c != U'\t') || (c >= 0x7F && c <= 0x9F);
}

/// How many blank-separated fields a line holds, or -1 when the reader rejects or skips it.
int recordFields(std::string_view line, bool firstLine) {
    if (line.size() > velmoro::cli::MAX_LINE_BYTES) {
        return -1;
    }
    if (firstLine && line.starts_with("\xEF\xBB\xBF")) {
        line.remove_prefix(3);
    }
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    const auto text = velmoro::decodeUtf8(line);
    if (!text) {
        return -1;
    }
    int fields = 0;
    bool inField = false;
    for (char32_t c : *text) {
        if (isControl(c)) {
            return -1;
        }
        const bool blank = c == U' ' || c == U'\t';
        if (!blank && !inField) {
            if (fields == 0 && c == U'#') {
                return -1;
            }
            ++fields;
        }
        inField = !blank;
    }
    return fields;
}

std::size_t expectedRecords(std::string_view input, std::size_t fields) {
    std::size_t records = 0;
    bool firstLine = true;
    while (!input.empty()) {
        const std::size_t newline = input.find('\n');
        records += recordFields(input.substr(0, newline), firstLine) == static_cast<int>(fields);
        firstLine = false;
        input.remove_prefix(newline == std::string_view::npos ? input.size() : newline + 1);
    }
    return records;
}

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

/// "P AZ 0" with a whole AZ from 0 to 359.
bool isRotatorCommand(std::string_view line) {
    if (!line.starts_with("P ") || !line.ends_with(" 0") || line.size() < 5 || line.size() > 7) {
        return false;
    }
    int azimuth = 0;
    for (char c : line.substr(2, line.size() - 4)) {
        if (c < '0' || c > '9') {
            return false;
        }
        azimuth = azimuth * 10 + (c - '0');
    }
    return azimuth < 360;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const Mode& mode = MODES[data[0] % std::size(MODES)];
    const std::string_view input = velmoro::fuzz::bytesOf(data + 1, size - 1);
    const auto run = velmoro::testing::runProgram(velmoro::cli::runPathTool, mode.args, input);
    require(run.status == velmoro::cli::EXIT_OK || run.status == velmoro::cli::EXIT_INVALID);

    const std::string_view output = run.out;
    std::size_t lines = 0;
    for (std::size_t start = 0; start < output.size();) {
        const std::size_t end = output.find('\n', start);
        require(end != std::string_view::npos);  // every output line ends with a newline
        const std::string_view line = output.substr(start, end - start);
        if (mode.results == 0) {
            require(isRotatorCommand(line));
        } else {
            std::size_t tabs = 0;
            for (char c : line) {
                tabs += c == '\t';
            }
            require(tabs == mode.fields + mode.results - 1);
        }
        ++lines;
        start = end + 1;
    }
    const std::size_t records = expectedRecords(input, mode.fields);
    require(mode.results == 0 ? lines <= records : lines == records);
    return 0;
}
