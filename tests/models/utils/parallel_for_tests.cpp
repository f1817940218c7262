/*
 * Checks that forEachInParallel calls back once per index and hands an exception to its caller.
 * The counters are atomic because callbacks may overlap on several threads.
 */
#include "services/utils/parallel_for.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace corvanta {
namespace {

TEST(ForEachInParallel, CallsEveryIndexOnceWhateverTheThreads) {
    // With 25 indices, 3 and 8 threads split the work unevenly, and 40 leaves more threads than
    // indices.
    for (const std::size_t threads : {1U, 3U, 8U, 40U}) {
        std::vector<std::atomic<int>> calls(25);
        forEachInParallel(calls.size(), threads, [&](std::size_t i) { ++calls[i]; });
        for (std::size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].load(), 1) << "index " << i << " with " << threads << " threads";
        }
    }
}

// Thrown on a helper thread, the exception would end the process; it reaches the caller instead.
TEST(ForEachInParallel, AThrowingCallReachesTheCallerOnceAllHaveStopped) {
    std::atomic<int> running = 0;
    EXPECT_THROW(forEachInParallel(64, 4,
                                   [&](std::size_t i) {
                                       // Both ways out of the callback take this increment back,
                                       // so a count other than 0 after the call means some
                                       // callback was still running.
                                       ++running;
                                       if (i == 5) {
                                           --running;
                                           throw std::runtime_error("encoding failed");
                                       }
                                       --running;
                                   }),
                 std::runtime_error);
    EXPECT_EQ(running.load(), 0);
}

}  // namespace
}  // namespace corvanta
