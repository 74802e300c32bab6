#include "ravok/core/thread_pool.h"

#include <algorithm>

namespace ravok {

ThreadPool::ThreadPool(int numThreads, int maxThreads, size_t stackSize) {
    int count = numThreads > 0 ? numThreads : processorCount();
    if (maxThreads > 0) count = std::min(count, maxThreads);
    workers_.reserve(count);
    for (int index = 0; index < count; ++index) {
        workers_.pushBack(Thread([this, index] { runWorker(index); }, stackSize));
    }
}

ThreadPool::~ThreadPool() {
    const ScopedLock lock(workLock_);
    stopping_ = true;
    workAvailable_.notifyAll();
}

void ThreadPool::parallelFor(int count, Work work) {
    if (count == 1) {
        work(0, 0);
        return;
    }
    parallelForAsync(count, work);
    waitForCompletion();
}

void ThreadPool::parallelForAsync(int count, Work work) {
    if (count <= 0) return;
    {
        const ScopedLock lock(doneLock_);
        unfinishedItems_ = count;
    }
    {
        const ScopedLock lock(workLock_);
        work_ = work;
        itemCount_ = count;
        nextItem_ = 0;
    }
    if (count < numThreads()) {
        for (int i = 0; i < count; ++i) workAvailable_.notifyOne();
    } else {
        workAvailable_.notifyAll();
    }
}

void ThreadPool::waitForCompletion() {
    const ScopedLock lock(doneLock_);
    while (unfinishedItems_ > 0) allDone_.wait(doneLock_);
}

void ThreadPool::runWorker(int threadIndex) {
    while (const std::optional<Item> item = waitForItem()) {
        item->work(item->index, threadIndex);
        countCompletedItem();
    }
}

std::optional<ThreadPool::Item> ThreadPool::waitForItem() {
    const ScopedLock lock(workLock_);
    while (nextItem_ >= itemCount_) {
        if (stopping_) return std::nullopt;
        workAvailable_.wait(workLock_);
    }
    return Item{work_, nextItem_++};
}

void ThreadPool::countCompletedItem() {
    const ScopedLock lock(doneLock_);
    if (--unfinishedItems_ == 0) allDone_.notifyOne();
}

}  // namespace ravok
