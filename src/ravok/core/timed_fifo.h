#pragma once

#include <algorithm>
#include <atomic>
#include <bit>
#include <cassert>
#include <cstdint>
#include <span>

#include "ravok/core/mutex.h"
#include "ravok/core/vec.h"

namespace ravok {

/// Carries one sample in every `stride` from the audio thread to a meter, which consumes them in
/// real time whatever its frame rate. One thread writes and one reads. Both only try the lock, so
/// neither ever waits: the writer loses a block, or the reader a tick.
template <class T>
class TimedFIFO {
public:
    /// Both are powers of two.
    TimedFIFO(uint32_t capacity, uint32_t stride) : ring_(capacity), stride_(stride) {
        assert(std::has_single_bit(capacity) && std::has_single_bit(stride));
    }

    /// Audio thread. When the ring is full the oldest sample gives way.
    void pushData(std::span<const T> samples, float sampleRate) {
        sampleRate_.store(sampleRate, std::memory_order_relaxed);
        const ScopedTryLock lock(lock_);
        if (!lock) return;
        const uint32_t firstKept = stride_ - 1 - (offered_ & (stride_ - 1));
        for (size_t i = firstKept; i < samples.size(); i += stride_) store(samples[i]);
        offered_ += static_cast<uint32_t>(samples.size());
    }

    /// Reading thread. Copies the oldest samples and returns their number, then drops as many as
    /// the writer stores in `elapsedSeconds`, but keeps `keepAtLeast` (fewer than were copied).
    int readOldestDataAndDropSome(std::span<T> destination, double elapsedSeconds,
                                  int keepAtLeast = 0) {
        // Running a little fast keeps a backlog from building up.
        constexpr double kHaste = 1.01;
        pendingSeconds_ = static_cast<float>(pendingSeconds_ + elapsedSeconds * kHaste);

        const ScopedTryLock lock(lock_);
        if (!lock) return 0;
        const int copied = static_cast<int>(std::min<size_t>(count_, destination.size()));
        if (copied == 0) return 0;
        for (int i = 0; i < copied; ++i) destination[i] = slot(i);
        dropPendingTime(std::clamp(keepAtLeast, 0, copied - 1));
        return copied;
    }

private:
    T& slot(uint32_t age) { return ring_[(readIndex_ + age) & (ring_.size() - 1)]; }

    void store(const T& sample) {
        slot(count_) = sample;
        if (count_ < ring_.size()) {
            ++count_;
        } else {
            ++readIndex_;
        }
    }

    void dropPendingTime(uint32_t keep) {
        const float sampleRate = sampleRate_.load(std::memory_order_relaxed);
        const float due = sampleRate * pendingSeconds_ / static_cast<float>(stride_) + fraction_;
        const float limited = due > 0 ? std::min(due, static_cast<float>(count_ - keep)) : 0;
        const auto whole = static_cast<uint32_t>(limited);
        fraction_ = limited - static_cast<float>(whole);
        pendingSeconds_ = 0;
        count_ -= whole;
        readIndex_ += whole;
    }

    UncheckedMutex lock_{CreateNow{}};
    Vec<T> ring_;
    uint32_t count_ = 0;
    uint32_t readIndex_ = 0;

    const uint32_t stride_;
    std::atomic<float> sampleRate_ = 0;
    uint32_t offered_ = 0;      // the writer's own
    float pendingSeconds_ = 0;  // the reader's own
    float fraction_ = 0;        // the reader's own: the part of a sample still to drop
};

}  // namespace ravok
