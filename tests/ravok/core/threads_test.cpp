#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>

#include "ravok/core/mutex.h"
#include "ravok/core/thread_pool.h"
#include "support/allocation_counter.h"

namespace ravok {
namespace {

TEST(UncheckedMutex, RacingFirstUsersShareOneRecursiveMutex) {
    constexpr int kThreads = 4;
    for (int round = 0; round < 50; ++round) {
        UncheckedMutex mutex;
        std::atomic<int> ready = 0;
        int sum = 0;
        Vec<Thread> threads;
        for (int i = 0; i < kThreads; ++i) {
            threads.pushBack(Thread([&] {
                for (++ready; ready < kThreads;) std::this_thread::yield();
                const ScopedLock outer(mutex);
                const ScopedLock inner(mutex);
                ++sum;
            }));
        }
        threads.clear();
        ASSERT_EQ(sum, kThreads);
    }
}

TEST(ThreadPool, LimitsItsWorkers) {
    EXPECT_EQ(ThreadPool(0, 3, 0).numThreads(), std::min(processorCount(), 3));
    EXPECT_EQ(ThreadPool(2, 3, 1 << 21).numThreads(), 2);
}

TEST(ThreadPool, RunsEveryItemOnceWithoutAllocating) {
    ThreadPool pool(3);
    const support::AllocationCounter allocations;
    for (int round = 0; round < 400; ++round) {
        const int count = round % 40;
        std::array<int, 40> runs{};
        std::array<int, 3> perWorker{};  // unlocked: no two threads may share an index
        pool.parallelFor(count, [&](int item, int worker) {
            ++runs.at(item);
            ++perWorker.at(worker);
        });
        ASSERT_EQ(std::count(runs.begin(), runs.begin() + count, 1), count);
        ASSERT_EQ(perWorker[0] + perWorker[1] + perWorker[2], count);
    }
    EXPECT_EQ(allocations.onThisThread(), 0U);
}

TEST(ThreadPool, RunsASingleItemOnTheCaller) {
    std::thread::id runner;
    ThreadPool(2).parallelFor(1, [&](int, int) { runner = std::this_thread::get_id(); });
    EXPECT_EQ(runner, std::this_thread::get_id());
}

TEST(ThreadPool, FinishesStartedWorkBeforeItDies) {
    std::atomic<int> done = 0;
    const auto work = [&](int, int) { ++done; };
    ThreadPool(2).parallelForAsync(1000, work);
    EXPECT_EQ(done, 1000);
}

}  // namespace
}  // namespace ravok
