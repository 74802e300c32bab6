#include "support/allocation_counter.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SANITIZER_OWNS_HEAP
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define SANITIZER_OWNS_HEAP
#endif
#endif

namespace {

[[gnu::tls_model("initial-exec")]] thread_local size_t g_threadAllocations = 0;
std::atomic<size_t> g_processAllocations = 0;
[[gnu::tls_model("initial-exec")]] thread_local support::AllocatedBlock g_lastBlock{};

void countAllocation() {
    ++g_threadAllocations;
    g_processAllocations.fetch_add(1, std::memory_order_relaxed);
}

void* recordBlock(const volatile void* block, size_t size) {
    g_lastBlock = {const_cast<const void*>(block), size};
    return const_cast<void*>(block);
}

constexpr size_t kNoRefusal = SIZE_MAX;
[[gnu::tls_model("initial-exec")]] thread_local size_t g_grantsBeforeRefusal = kNoRefusal;
[[gnu::tls_model("initial-exec")]] thread_local bool g_hasRefused = false;
[[gnu::tls_model("initial-exec")]] thread_local support::AllocationSizes* g_sizes = nullptr;

/// Whether to refuse an allocation of `size` bytes.
bool refuses(size_t size) {
    if (g_sizes) g_sizes->note(size);
    if (g_grantsBeforeRefusal == kNoRefusal) return false;
    if (g_grantsBeforeRefusal-- > 0) return false;
    g_grantsBeforeRefusal = kNoRefusal;
    g_hasRefused = true;
    errno = ENOMEM;
    return true;
}

/// What `calloc` asks for; a product too large for size_t counts as the largest size.
size_t callocSize(size_t count, size_t size) {
    size_t bytes = 0;
    return __builtin_mul_overflow(count, size, &bytes) ? SIZE_MAX : bytes;
}

}  // namespace

#pragma GCC visibility push(default)
extern "C" {

#ifdef SANITIZER_OWNS_HEAP

void __sanitizer_malloc_hook(const volatile void* block, size_t size) {
    countAllocation();
    recordBlock(block, size);
}

#else

// The program's own definitions take the place of the C library's, for every loaded binary.
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);

void* malloc(size_t size) noexcept {
    countAllocation();
    return recordBlock(__libc_malloc(size), size);
}

void* calloc(size_t count, size_t size) noexcept {
    countAllocation();
    return recordBlock(__libc_calloc(count, size), callocSize(count, size));
}

void* realloc(void* block, size_t size) noexcept {
    countAllocation();
    return recordBlock(__libc_realloc(block, size), size);
}

void* aligned_alloc(size_t alignment, size_t size) noexcept {
    countAllocation();
    return recordBlock(__libc_memalign(alignment, size), size);
}

int posix_memalign(void** block, size_t alignment, size_t size) noexcept {
    *block = aligned_alloc(alignment, size);
    return *block ? 0 : ENOMEM;
}

#endif

// The linker sends the program's own calls here (see the target's link options), whatever owns
// the heap.

void* __real_malloc(size_t size);
void* __real_calloc(size_t count, size_t size);
void* __real_realloc(void* block, size_t size);

void* __wrap_malloc(size_t size) {
    return refuses(size) ? nullptr : __real_malloc(size);
}

void* __wrap_calloc(size_t count, size_t size) {
    return refuses(callocSize(count, size)) ? nullptr : __real_calloc(count, size);
}

void* __wrap_realloc(void* block, size_t size) {
    return refuses(size) ? nullptr : __real_realloc(block, size);
}
}
#pragma GCC visibility pop

namespace support {

AllocationCounter::AllocationCounter()
    : threadStart_(g_threadAllocations), processStart_(g_processAllocations) {}

size_t AllocationCounter::onThisThread() const {
    return g_threadAllocations - threadStart_;
}

size_t AllocationCounter::onAllThreads() const {
    return g_processAllocations - processStart_;
}

AllocatedBlock lastAllocationOnThisThread() {
    return g_lastBlock;
}

RefusedAllocation::RefusedAllocation(size_t granted) {
    g_grantsBeforeRefusal = granted;
    g_hasRefused = false;
}

RefusedAllocation::~RefusedAllocation() {
    g_grantsBeforeRefusal = kNoRefusal;
}

bool RefusedAllocation::hasStruck() const {
    return g_hasRefused;
}

AllocationSizes::AllocationSizes() {
    g_sizes = this;
}

AllocationSizes::~AllocationSizes() {
    g_sizes = nullptr;
}

void AllocationSizes::note(size_t size) {
    if (count_ < kCapacity) sizes_[count_++] = size;
}

}  // namespace support
