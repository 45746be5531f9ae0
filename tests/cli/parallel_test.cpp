/*
 * Tests forEachIndexInParallel. Every index from 0 to count - 1 must be visited exactly once, for
 * counts of 0, 1, 2 and 1000. When the work throws, the exception must reach the caller only after
 * all running work has finished.
 */
#include "cli/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace velmoro::cli {
namespace {

TEST(ForEachIndexInParallel, VisitsEveryIndexOnce) {
    for (const std::size_t count : {0U, 1U, 2U, 1000U}) {
        // Atomic counters, because indices may run on several threads at once; a doubled visit
        // shows as 2.
        std::vector<std::atomic<int>> visits(count);
        forEachIndexInParallel(count, [&](std::size_t i) { ++visits[i]; });
        for (std::size_t i = 0; i < count; ++i) {
            EXPECT_EQ(visits[i], 1) << "index " << i << " of " << count;
        }
    }
}

TEST(ForEachIndexInParallel, ThrowsWhatWorkThrewOnceAllAreDone) {
    std::atomic<int> running{0};
    std::atomic<int> stillRunningAtTheEnd{0};
    const auto work = [&](std::size_t i) {
        ++running;
        if (i == 7) {
            --running;
            throw std::runtime_error("index 7");
        }
        // Long enough that a thread left running when the throw arrives would be seen.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        --running;
    };
    try {
        forEachIndexInParallel(100, work);
        ADD_FAILURE() << "nothing thrown";
    } catch (const std::runtime_error& thrown) {
        // running is read at the moment the exception arrives; a value above 0 would mean work was
        // still going when the call threw.
        stillRunningAtTheEnd = running.load();
        EXPECT_STREQ(thrown.what(), "index 7");
    }
    EXPECT_EQ(stillRunningAtTheEnd, 0);
}

}  // namespace
}  // namespace velmoro::cli
