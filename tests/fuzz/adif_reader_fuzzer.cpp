// velmoro-log adif on arbitrary bytes: never a crash, and the output is the input with only whole
// DISTANCE and ANT_AZ fields added, every input byte kept in order.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/log_tool.h"
#include "fuzz_text.h"
#include "tests/support/adif_insertions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = velmoro::fuzz::bytesOf(data, size);
    const std::vector<std::string_view> args{"adif", "--home", "JN61FV", "--antenna-azimuth"};
    const auto run = velmoro::fuzz::runOnMemory(velmoro::cli::runLogTool, input, args);
    if (!velmoro::testing::onlyFieldsAdded(input, run.output) || (run.status != 0 && run.status != 1)) {
        std::abort();
    }
    return 0;
}
