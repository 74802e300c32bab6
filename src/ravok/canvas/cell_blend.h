#pragma once

// Blending the four pixels of a cell at once. A weight is a 16-bit fraction; the four weights of a
// cell lie in the low lanes of a vector, and each applies to all four components of its pixel.

#include <algorithm>
#include <cstdint>

#include "ravok/cpu/simd.h"

namespace ravok {

/// A span with less coverage than this would move no component by a whole level.
constexpr int32_t kVisibleCoverage = 128;

/// From this coverage on, a span of an opaque paint is stored and not blended.
constexpr int32_t kSolidCoverage = 32641;

/// min(2 * coverage, 65535)
inline simd::U16x8 spanWeights(int32_t coverage) {
    return simd::U16x8{} + static_cast<uint16_t>(std::min<int32_t>(2 * coverage, UINT16_MAX));
}

/// 2 * min(coverage, 32767)
inline simd::U16x8 cellWeights(simd::I32x4 coverages) {
    return simd::U16x8(simd::narrow(coverages, coverages)) * 2;
}

/// under + over * weight - under * weight, which leaves equal components exactly as they are.
inline simd::U16x8 interpolate(simd::U16x8 over, simd::U16x8 under, simd::U16x8 weight) {
    return under + simd::multiplyHigh(over, weight) - simd::multiplyHigh(under, weight);
}

/// Applies `Formula(over, under, weight)` to the components of two pixels at a time.
template <auto Formula>
simd::U8x16 blendCell(simd::U8x16 over, simd::U8x16 under, simd::U16x8 weights) {
    using namespace simd;
    const auto pairs = U32x4(shuffle<0, 8, 1, 9, 2, 10, 3, 11>(weights, weights));
    const U16x8 low = Formula(widenLow(over), widenLow(under), U16x8(shuffle<0, 0, 1, 1>(pairs)));
    const U16x8 high =
        Formula(widenHigh(over), widenHigh(under), U16x8(shuffle<2, 2, 3, 3>(pairs)));
    return narrow(I16x8(low), I16x8(high));
}

}  // namespace ravok
