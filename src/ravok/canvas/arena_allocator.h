#pragma once

#include <array>
#include <cstddef>

#include "ravok/core/memory.h"
#include "ravok/core/vec.h"

namespace ravok {

/// Hands out records that never move, and takes them back all at once. Blocks are kept for reuse.
template <class T, size_t BlockLength>
class ArenaAllocator {
public:
    /// The record holds whatever its last user left in it.
    T& allocate() {
        const size_t index = used_++;
        if (index == blocks_.size() * BlockLength) blocks_.pushBack(mallocNew<Block>());
        return (*blocks_[index / BlockLength])[index % BlockLength];
    }

    void reset() { used_ = 0; }

private:
    using Block = std::array<T, BlockLength>;

    Vec<Owned<Block>> blocks_;
    size_t used_ = 0;
};

}  // namespace ravok
