// Work spread over the machine's processors, for the many files of a contest that are read and
// written each on its own.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace velmoro::cli {

/// Calls work(i) for every i below count, on as many threads as the machine has processors, each
/// taking the next i once done with one; returns when all are done. `work` is called from several
/// threads at once, so it must only touch what is its own i's. Where no thread can be started,
/// this thread does all. What `work` throws stops the turns not yet begun and is thrown here once
/// every thread is done, as if all had run on this one.
template <class Work>
void forEachIndexInParallel(std::size_t count, const Work& work) {
    const std::size_t threads =
        std::min<std::size_t>(count, std::max(1U, std::thread::hardware_concurrency()));
    std::atomic<std::size_t> next{0};
    std::mutex failureLock;
    std::exception_ptr failure;
    const auto takeTurns = [&] {
        try {
            for (std::size_t i = next++; i < count; i = next++) {
                work(i);
            }
        } catch (...) {
            const std::lock_guard<std::mutex> hold(failureLock);
            if (!failure) {
                failure = std::current_exception();
            }
            next = count;
        }
    };
    {
        std::vector<std::jthread> helpers;
        helpers.reserve(threads);
        for (std::size_t t = 1; t < threads; ++t) {
            try {
                helpers.emplace_back(takeTurns);
            } catch (const std::system_error&) {
                break;
            }
        }
        takeTurns();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace velmoro::cli
