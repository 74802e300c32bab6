#include "ravok/core/memory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace ravok {
namespace {

constexpr const char* kModule = "ravok/core/vec";

/// Stands just before the caller's pointer.
struct Header {
    size_t size;
    void* heapBlock;
};

Header headerOf(const void* block) {
    Header header{};
    std::memcpy(&header, static_cast<const std::byte*>(block) - sizeof header, sizeof header);
    return header;
}

size_t heapSize(size_t size, size_t alignment) {
    const size_t overhead = sizeof(Header) + alignment - 1;
    if (size > SIZE_MAX - overhead) outOfMemory(kModule);
    return size + overhead;
}

void* allocateAligned(size_t size, size_t alignment) {
    const Header header{size, std::malloc(heapSize(size, alignment))};
    if (!header.heapBlock) outOfMemory(kModule);
    std::byte* block = static_cast<std::byte*>(header.heapBlock) + sizeof header;
    block += -reinterpret_cast<uintptr_t>(block) & (alignment - 1);
    std::memcpy(block - sizeof header, &header, sizeof header);
    return block;
}

}  // namespace

void* alignedReallocImpl(void* block, size_t size, size_t alignment) {
    if (alignment == 1) {
        void* resized = std::realloc(block, size);
        if (!resized && size != 0) outOfMemory(kModule);
        return resized;
    }
    if (!block) return allocateAligned(size, alignment);

    const Header old = headerOf(block);
    const size_t held = heapSize(old.size, alignment);
    const size_t needed = heapSize(size, alignment);
    if (held >= needed && held / 4 < needed) return block;

    void* moved = allocateAligned(size, alignment);
    std::memcpy(moved, block, std::min(size, old.size));
    std::free(old.heapBlock);
    return moved;
}

void alignedFree(void* block, size_t alignment) {
    if (block) std::free(alignment == 1 ? block : headerOf(block).heapBlock);
}

}  // namespace ravok
