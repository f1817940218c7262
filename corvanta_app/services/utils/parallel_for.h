#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace corvanta {

// Calls `work(i)` for every i below `count` from up to `threads` threads, the caller's among
// them, and returns once every call has returned. For work a worker does on its own data, such
// as a book's chapters or a batch's files, which would otherwise run one after another.
template <typename Work>
void forEachInParallel(std::size_t count, std::size_t threads, const Work& work) {
    std::atomic<std::size_t> next{0};
    auto run = [&] {
        for (std::size_t i = next++; i < count; i = next++) {
            work(i);
        }
    };
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < std::min(threads, count); ++t) {
        helpers.emplace_back(run);
    }
    run();
    for (std::thread& helper : helpers) {
        helper.join();
    }
}

}  // namespace corvanta
