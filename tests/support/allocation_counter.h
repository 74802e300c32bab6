#pragma once

#include <cstddef>

namespace support {

/// Counts heap allocations since its construction: `new` and the C functions alike, also those of
/// a binary that was opened with `dlopen`.
class AllocationCounter {
public:
    AllocationCounter();

    /// Those made by the thread that constructed the counter. Ask on that thread.
    size_t onThisThread() const;
    size_t onAllThreads() const;

private:
    size_t threadStart_;
    size_t processStart_;
};

struct AllocatedBlock {
    const void* address;
    size_t size;  ///< The bytes asked for.
};

/// What the last heap allocation of this thread returned.
AllocatedBlock lastAllocationOnThisThread();

}  // namespace support
