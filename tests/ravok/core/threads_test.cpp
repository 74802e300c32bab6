#include <gtest/gtest.h>
#include <pthread.h>

#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <thread>
#include <utility>

#include "ravok/core/mutex.h"
#include "ravok/core/thread_pool.h"
#include "support/allocation_counter.h"
#include "support/stall_alarm.h"
#include "support/wait.h"

namespace ravok {
namespace {

using namespace std::chrono_literals;

// A pool that loses a wake-up or a count waits for ever; this fails it instead.
[[maybe_unused]] const bool stallsFail = support::failEveryTestThatStalls(10s);

size_t stackSizeOfThisThread() {
#ifdef __APPLE__
    return pthread_get_stacksize_np(pthread_self());
#else
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return 0;
    size_t size = 0;
    pthread_attr_getstacksize(&attributes, &size);
    pthread_attr_destroy(&attributes);
    return size;
#endif
}

size_t defaultStackSize() {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    size_t size = 0;
    pthread_attr_getstacksize(&attributes, &size);
    pthread_attr_destroy(&attributes);
    return size;
}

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

TEST(ThreadPool, GivesItsWorkersTheStackSizeAskedFor) {
    // Above the default; the system may hand out a larger stack that it kept.
    const size_t asked = 2 * defaultStackSize();
    std::array<size_t, 2> sizes{};
    ThreadPool(2, 0, asked).parallelFor(2, [&](int item, int) {
        sizes.at(item) = stackSizeOfThisThread();
    });
    EXPECT_GE(std::min(sizes[0], sizes[1]), asked);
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
    std::pair<int, int> indices{-1, -1};
    ThreadPool(2).parallelFor(1, [&](int item, int worker) {
        runner = std::this_thread::get_id();
        indices = {item, worker};
    });
    EXPECT_EQ(runner, std::this_thread::get_id());
    EXPECT_EQ(indices, std::make_pair(0, 0));
}

TEST(ThreadPool, RunsAsManyItemsAtOnceAsItHasWorkersAndWaitsForThem) {
    ThreadPool pool(3);
    const std::thread::id caller = std::this_thread::get_id();
    for (const int count : {1, 2, 3, 7}) {
        const int together = std::min(count, pool.numThreads());
        std::atomic<int> started = 0;
        std::atomic<int> finished = 0;
        std::atomic<unsigned> workers = 0;
        const auto item = [&](int, int worker) {
            EXPECT_NE(std::this_thread::get_id(), caller);
            ASSERT_LT(worker, pool.numThreads());
            workers |= 1U << worker;
            ++started;
            EXPECT_TRUE(support::waitUntil([&] { return started >= together; }, 5s)) << count;
            std::this_thread::sleep_for(10ms);  // still running when the caller starts waiting
            ++finished;
        };
        pool.parallelForAsync(count, item);
        pool.waitForCompletion();
        EXPECT_EQ(finished, count);
        EXPECT_EQ(std::popcount(workers.load()), together);
    }
}

TEST(ThreadPool, FinishesStartedWorkBeforeItDies) {
    std::atomic<int> done = 0;
    const auto work = [&](int, int) { ++done; };
    ThreadPool(2).parallelForAsync(1000, work);
    EXPECT_EQ(done, 1000);
}

}  // namespace
}  // namespace ravok
