#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "ravok/core/fatal.h"

namespace ravok {

/// Destroys and frees an object that `mallocNew` made, also through a pointer to one of its bases.
struct DestroyFree {
    template <class T>
    void operator()(T* object) const {
        const void* block = object;
        if constexpr (std::is_polymorphic_v<T>) block = dynamic_cast<const void*>(object);
        object->~T();
        std::free(const_cast<void*>(block));
    }
};

template <class T>
using Owned = std::unique_ptr<T, DestroyFree>;

/// Creates an object on the C heap, clear of any `operator new` that the host has replaced.
template <class T, class... Args>
Owned<T> mallocNew(Args&&... args) {
    static_assert(alignof(T) <= alignof(std::max_align_t));
    void* block = std::malloc(sizeof(T));
    if (!block) outOfMemory("ravok/core/nogc");
    return Owned<T>(new (block) T(std::forward<Args>(args)...));
}

/// Makes (from null) or resizes a block, keeping its contents up to the smaller size.
/// `alignment` is a power of two that stays the same for the block's life; 1 means a plain C heap
/// block. An aligned block stays where it is when it shrinks by less than a factor of four.
[[nodiscard]] void* alignedReallocImpl(void* block, size_t size, size_t alignment);

void alignedFree(void* block, size_t alignment);

}  // namespace ravok
