#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "resampler/resampler.h"

namespace {

int g_allocations = 0;
int g_refusedAllocation = 0;

/// The result is allocated too. The leak sanitizer sees to what a failure leaves behind.
bool resizes(int refusedAllocation) {
    const std::array<uint8_t, 4> input{};
    g_allocations = 0;
    g_refusedAllocation = refusedAllocation;
    void* output =
        resampler_resize(input.data(), 2, 2, 0, nullptr, 9, 9, 0, RESAMPLER_1CHANNEL,
                         RESAMPLER_TYPE_UINT8, RESAMPLER_EDGE_CLAMP, RESAMPLER_FILTER_DEFAULT);
    g_refusedAllocation = 0;
    const bool succeeded = output != nullptr;
    std::free(output);
    return succeeded;
}

TEST(ResizeMemory, TakesOneBlockBesideTheOutputAndFailsWithoutEither) {
    EXPECT_TRUE(resizes(0));
    EXPECT_EQ(g_allocations, 2);
    EXPECT_FALSE(resizes(1));
    EXPECT_FALSE(resizes(2));
}

}  // namespace

extern "C" void* __real_malloc(size_t size);

extern "C" void* __wrap_malloc(size_t size) {
    return ++g_allocations == g_refusedAllocation ? nullptr : __real_malloc(size);
}
