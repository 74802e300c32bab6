#include "ravok/core/memory.h"

#include <gtest/gtest.h>

#include <cstring>

#include "ravok/core/vec.h"

namespace ravok {
namespace {

TEST(MallocNew, DestroysAndFreesThroughASecondBase) {
    struct First {
        virtual ~First() = default;
    };
    struct Second {
        virtual ~Second() = default;
    };
    struct Both : First, Second {
        explicit Both(bool& flag) : destroyed(flag) {}
        ~Both() override { destroyed = true; }
        bool& destroyed;
    };
    bool destroyed = false;
    Owned<Second> object = mallocNew<Both>(destroyed);
    object.reset();
    EXPECT_TRUE(destroyed);
}

TEST(AlignedRealloc, KeepsABlockWithinAFactorOfFour) {
    const struct {
        size_t newSize;
        bool stays;
    } cases[] = {{1000, true}, {300, true}, {200, false}, {1001, false}};
    for (const auto& c : cases) {
        void* block = alignedReallocImpl(nullptr, 1000, 16);
        const auto address = reinterpret_cast<uintptr_t>(block);
        std::memset(block, 'x', 1000);
        auto* resized = static_cast<char*>(alignedReallocImpl(block, c.newSize, 16));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(resized) == address, c.stays) << c.newSize;
        EXPECT_EQ(resized[std::min<size_t>(c.newSize, 1000) - 1], 'x');
        alignedFree(resized, 16);
    }
}

TEST(OutOfMemoryDeathTest, StopsAndNamesTheModule) {
    EXPECT_DEATH(Vec<double>().reserve(SIZE_MAX / 4), "ravok/core/vec, line [0-9]+");
    EXPECT_DEATH((void)alignedReallocImpl(nullptr, SIZE_MAX - 8, 64), "ravok/core/vec");
}

}  // namespace
}  // namespace ravok
