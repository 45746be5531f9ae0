// velmoro-log adif over real logs: what it writes is the log it read with only the distance and
// azimuth fields added.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "cli/log/log_tool.h"
#include "tests/support/adif_insertions.h"
#include "tests/support/program_run.h"

namespace velmoro::cli {
namespace {

std::string contents(const char* path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Removing the fields it wrote gives back the log exactly: header, unknown fields, case, text
// between fields and line endings.
TEST(FilledLog, IsTheInputWithOnlyTheWrittenFieldsAdded) {
    for (const char* log : {LOG_DATA "/station.adi", LOG_DATA "/station_lf.adi"}) {
        const std::string input = contents(log);
        const std::vector<std::string_view> args{"adif", "--home", "JN45OL", "--antenna-azimuth"};
        const testing::ProgramRun run = testing::runProgram(runLogTool, args, input);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out, input) << log;
        EXPECT_TRUE(testing::onlyFieldsAdded(input, run.out)) << log;
        std::string changed = run.out;
        changed[changed.find("Testlog")] = 't';
        EXPECT_FALSE(testing::onlyFieldsAdded(input, changed)) << log;
    }
}

}  // namespace
}  // namespace velmoro::cli
