// The batch's default mode allocates nothing on the heap for a good record: once its buffers have
// grown, a million more records cost no allocation at all.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "cli/path/path_tool.h"
#include "tests/support/case_name.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

// The replaced operator new takes its blocks from malloc, so free is the matching release; GCC
// cannot see that through the replacement.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}

namespace velmoro::cli {
namespace {

using test_support::PrintTo;

struct ModeCase {
    const char* name;
    bool longPath;
    bool rotctl;
};

class BatchAllocations : public testing::TestWithParam<ModeCase> {};

TEST_P(BatchAllocations, NoneForGoodRecords) {
    Options options;
    options.longPath = GetParam().longPath;
    options.rotctl = GetParam().rotctl;
    BatchProcessor batch(options);
    std::string output;
    output.reserve(1 << 20);
    const char* const lines[] = {"JN61FV JN45OL", "jn45ll\tjo45ll", "JN45 JN45LL", "JJ00AA JJ00AA",
                                 "AA00AA RR99XX"};
    for (const char* line : lines) {
        batch.processLine(line, output);
    }
    output.clear();

    const long before = allocations.load();
    for (int i = 0; i < 200'000; ++i) {
        batch.processLine(lines[i % 5], output);
        if (output.size() > 60'000) {
            output.clear();
        }
    }
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_TRUE(batch.allGood());
    EXPECT_TRUE(batch.errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, BatchAllocations,
                         testing::Values(ModeCase{"Default", false, false},
                                         ModeCase{"LongPath", true, false},
                                         ModeCase{"Rotctl", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmoro::cli
