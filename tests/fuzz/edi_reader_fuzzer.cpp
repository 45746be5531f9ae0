// velmoro-log edi on arbitrary bytes, as a report and with --fix: never a crash, and the fixed
// log keeps every line, with only contact lines, header lines and section lines rewritten.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/log_tool.h"
#include "fuzz_text.h"

namespace {

std::string run(std::string_view input, const std::vector<std::string_view>& args) {
    auto result = velmoro::fuzz::runOnMemory(velmoro::cli::runLogTool, input, args);
    if (result.status != 0 && result.status != 1) {
        std::abort();
    }
    return std::move(result.output);
}

std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> split;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        split.push_back(text.substr(0, newline));
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    }
    return split;
}

/// A line --fix may rewrite: a section, a KEY=VALUE header line or a contact line.
bool mayChange(std::string_view line) {
    return line.starts_with('[') || line.find('=') != std::string_view::npos ||
           line.find(';') != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = velmoro::fuzz::bytesOf(data, size);
    run(input, {"edi", "--all"});
    const std::string fixed = run(input, {"edi", "--fix"});
    const auto before = lines(input);
    const auto after = lines(fixed);
    if (before.size() != after.size()) {
        std::abort();
    }
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] != after[i] && !mayChange(before[i])) {
            std::abort();
        }
    }
    return 0;
}
