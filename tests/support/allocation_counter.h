#pragma once

#include <array>
#include <cstddef>
#include <span>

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

// The two below see the C allocation functions (not `new`) as the test program and the libraries
// linked into it call them; the calls of shared libraries pass them by. Each works on the thread
// that constructs it, and neither nests.

/// Makes the heap refuse one allocation, the one after `granted` others, and grant the rest.
class RefusedAllocation {
public:
    explicit RefusedAllocation(size_t granted);
    ~RefusedAllocation();
    RefusedAllocation(const RefusedAllocation&) = delete;
    RefusedAllocation& operator=(const RefusedAllocation&) = delete;

    /// False while no more than `granted` allocations were asked for.
    bool hasStruck() const;
};

/// Runs `attempt(refusal)` with the first allocation refused, then the second, and so on, until a
/// run asks for no more allocations than it was granted. `attempt` tells from
/// `refusal.hasStruck()` whether its run met the refusal. Answers how many allocations the last,
/// unhindered run made.
template <class Attempt>
size_t refuseEachAllocation(Attempt attempt) {
    for (size_t granted = 0;; ++granted) {
        const RefusedAllocation refusal(granted);
        attempt(refusal);
        if (!refusal.hasStruck()) return granted;
    }
}

/// Notes the size of each allocation, the first `kCapacity` of them.
class AllocationSizes {
public:
    static constexpr size_t kCapacity = 64;

    AllocationSizes();
    ~AllocationSizes();
    AllocationSizes(const AllocationSizes&) = delete;
    AllocationSizes& operator=(const AllocationSizes&) = delete;

    /// For `calloc`, the product of its two arguments, or SIZE_MAX when that overflows.
    std::span<const size_t> sizes() const { return std::span(sizes_).first(count_); }
    void note(size_t size);

private:
    std::array<size_t, kCapacity> sizes_{};
    size_t count_ = 0;
};

}  // namespace support
