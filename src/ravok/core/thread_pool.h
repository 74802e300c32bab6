#pragma once

#include <cstddef>
#include <optional>

#include "ravok/core/function_ref.h"
#include "ravok/core/mutex.h"
#include "ravok/core/thread.h"
#include "ravok/core/vec.h"

namespace ravok {

/// A fixed set of workers that run the items of one parallel-for at a time. One thread at a time
/// starts work and waits for it; neither allocates.
class ThreadPool {
public:
    using Work = FunctionRef<void(int itemIndex, int threadIndex)>;

    /// 0 stands for the processor count, for no limit, and for the system's stack size.
    explicit ThreadPool(int numThreads = 0, int maxThreads = 0, size_t stackSize = 0);

    /// Work that was started still runs to its end.
    ~ThreadPool();

    int numThreads() const { return static_cast<int>(workers_.size()); }

    /// Runs every item once and returns when all are done. A single item runs on the caller.
    void parallelFor(int count, Work work);

    /// What `work` refers to must live until `waitForCompletion` has returned.
    void parallelForAsync(int count, Work work);
    void waitForCompletion();

private:
    struct Item {
        Work work;
        int index;
    };

    void runWorker(int threadIndex);
    std::optional<Item> waitForItem();
    void countCompletedItem();

    // The two locks are never held together.
    UncheckedMutex workLock_{CreateNow{}};
    ConditionVariable workAvailable_;
    Work work_;
    int itemCount_ = 0;
    int nextItem_ = 0;
    bool stopping_ = false;

    UncheckedMutex doneLock_{CreateNow{}};
    ConditionVariable allDone_;
    int unfinishedItems_ = 0;

    Vec<Thread> workers_;  // last, so that they are joined before anything they use dies
};

}  // namespace ravok
