#pragma once

// Where the rasterizer meets a paint. A paint is any type with these two members, whose coverages
// are no longer signed and whose columns are whole cells:
//
//     void paintSpan(const Scanline& line, int32_t begin, int32_t end, int32_t coverage) const;
//     void paintCell(const Scanline& line, int32_t x, simd::I32x4 coverages) const;

#include <cstdint>

#include "ravok/canvas/coverage_row.h"
#include "ravok/canvas/scanline.h"
#include "ravok/cpu/simd.h"

namespace ravok {

enum class WindingRule : int32_t { nonZero, evenOdd };

/// Paints one row from its coverage, which it leaves empty.
struct Blitter {
    const void* userData;  ///< The paint, which outlives the blitter.
    void (*doBlit)(const void* userData, CoverageRow& coverage, const Scanline& line);
};

/// Signed sums of windings as the coverage to paint with, 0 .. `kFullCoverage`.
template <WindingRule Rule>
simd::I32x4 applyWindingRule(simd::I32x4 sums) {
    using namespace simd;
    if constexpr (Rule == WindingRule::nonZero) {
        const U32x4 magnitude = select(sums < 0, -U32x4(sums), U32x4(sums));
        return select(magnitude < kFullCoverage, I32x4(magnitude), I32x4{} + kFullCoverage);
    } else {
        // A triangle wave: rising through one winding, falling through the next.
        const I32x4 falling = (sums & kFullCoverage) != 0;
        return (sums ^ falling) & (kFullCoverage - 1);
    }
}

template <class Paint, WindingRule Rule>
void doBlit(const void* userData, CoverageRow& coverage, const Scanline& target) {
    // Copies, which no store to a pixel can alias.
    const Paint paint = *static_cast<const Paint*>(userData);
    const Scanline line = target;
    coverage.walk(
        [&](int32_t begin, int32_t end, int32_t sum) {
            paint.paintSpan(line, begin, end, applyWindingRule<Rule>(simd::I32x4{sum})[0]);
        },
        [&](int32_t x, simd::I32x4 sums) {
            paint.paintCell(line, x, applyWindingRule<Rule>(sums));
        });
}

/// Any rule but `nonZero` counts as `evenOdd`.
template <class Paint>
Blitter makeBlitter(const Paint& paint, WindingRule rule) {
    return {&paint, rule == WindingRule::nonZero ? doBlit<Paint, WindingRule::nonZero>
                                                 : doBlit<Paint, WindingRule::evenOdd>};
}

}  // namespace ravok
