// Runs on x86-64 and on arm64: these are the cases where the two instruction sets differ.

#include "ravok/cpu/simd.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace ravok::simd {
namespace {

template <class V>
bool same(V a, V b) {
    return all(I32x4(a) == I32x4(b));
}

TEST(Simd, ClampTurnsNaNIntoTheLowerBound) {
    EXPECT_TRUE(same(clamp(F32x4{NAN, -INFINITY, 0.5F, 7}, -1, 1), F32x4{-1, -1, 0.5F, 1}));
}

TEST(Simd, ConvertsFloatsByTheStatedRule) {
    const F32x4 v{0.5F, 1.5F, -2.5F, -1.75F};
    EXPECT_TRUE(same(roundToInt(v), I32x4{0, 2, -2, -2}));
    EXPECT_TRUE(same(truncateToInt(v), I32x4{0, 1, -2, -1}));
}

TEST(Simd, NarrowingSaturatesAndWideningKeepsTheOrder) {
    std::array<uint8_t, 5> bytes{9, 9, 9, 9, 9};
    storeBytes(bytes.data(), I32x4{-70000, 128, 256, 70000});
    EXPECT_EQ(bytes, (std::array<uint8_t, 5>{0, 128, 255, 255, 9}));
    EXPECT_TRUE(same(loadBytes(&bytes[1]), I32x4{128, 255, 255, 9}));

    const U8x16 ramp{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 250};
    EXPECT_TRUE(same(widenHigh(widenHigh(ramp)), I32x4{12, 13, 14, 250}));
}

TEST(Simd, MultipliesAndAddsNeighbouringPairs) {
    const I16x8 a{1, 2, -3, 4, 32767, 32767, 0, -32768};
    const I16x8 b{10, 100, 10, 100, 32767, 32767, 5, 2};
    EXPECT_TRUE(same(multiplyAddPairs(a, b), I32x4{210, 370, 2147352578, -65536}));
}

TEST(Simd, KeepsTheUpperHalfOfUnsignedProducts) {
    const U16x8 a{65535, 65535, 32768, 255, 1, 0, 40000, 256};
    const U16x8 b{65535, 65280, 2, 65278, 65535, 9, 50000, 256};
    EXPECT_TRUE(same(multiplyHigh(a, b), U16x8{65534, 65279, 1, 253, 0, 0, 30517, 1}));
}

TEST(Simd, UnsignedDifferencesStopAtZero) {
    const U16x8 a{65535, 0, 40000, 7, 7, 32768, 1, 0};
    const U16x8 b{1, 65535, 100, 7, 8, 32767, 40000, 0};
    EXPECT_TRUE(same(subtractSaturated(a, b), U16x8{65534, 0, 39900, 0, 0, 1, 0, 0}));
}

TEST(Simd, MaskTestsSeeEveryLane) {
    for (int lane = 0; lane < 4; ++lane) {
        const I32x4 mask = I32x4{0, 1, 2, 3} == lane;
        EXPECT_TRUE(any(mask));
        EXPECT_FALSE(all(~mask));
    }
    EXPECT_FALSE(any(I32x4{}));
}

}  // namespace
}  // namespace ravok::simd
