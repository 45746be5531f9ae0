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
    std::string buffer(input);
    std::FILE* in =
        buffer.empty() ? std::fopen("/dev/null", "r") : fmemopen(buffer.data(), buffer.size(), "r");
    char* outData = nullptr;
    std::size_t outSize = 0;
    std::FILE* out = open_memstream(&outData, &outSize);
    std::FILE* err = std::fopen("/dev/null", "w");
    const std::vector<std::string_view> args{"adif", "--home", "JN61FV", "--antenna-azimuth"};
    const int status = velmoro::cli::runLogTool(args, in, out, err);
    std::fclose(in);
    std::fclose(out);
    std::fclose(err);
    const bool kept = velmoro::testing::onlyFieldsAdded(input, std::string_view(outData, outSize));
    std::free(outData);
    if (!kept || (status != 0 && status != 1)) {
        std::abort();
    }
    return 0;
}
