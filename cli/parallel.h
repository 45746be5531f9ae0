// Work spread over the machine's processors, for the many files of a contest that are read and
// written each on its own.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace velmoro::cli {

/// Calls work(i) for every i below count, on as many threads as the machine has processors, each
/// taking the next i once done with one; returns when all are done. `work` is called from several
/// threads at once, so it must only touch what is its own i's. Where no thread can be started,
/// this thread does all.
template <class Work>
void forEachIndexInParallel(std::size_t count, const Work& work) {
    const std::size_t threads =
        std::min<std::size_t>(count, std::max(1U, std::thread::hardware_concurrency()));
    std::atomic<std::size_t> next{0};
    const auto takeTurns = [&next, count, &work] {
        for (std::size_t i = next++; i < count; i = next++) {
            work(i);
        }
    };
    std::vector<std::jthread> helpers;
    for (std::size_t t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(takeTurns);
        } catch (const std::system_error&) {
            break;
        }
    }
    takeTurns();
}

}  // namespace velmoro::cli
