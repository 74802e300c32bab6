#pragma once

#include <cstdint>

#include "ravok/canvas/blitter.h"
#include "ravok/canvas/cell_blend.h"
#include "ravok/cpu/simd.h"
#include "ravok/graphics/color.h"

namespace ravok {

/// Paints with one colour, weighted by coverage times its alpha. Alpha itself is blended like the
/// other components.
class ColorBlit {
public:
    constexpr ColorBlit() = default;
    constexpr explicit ColorBlit(RGBA8 color) : color_(color) {}

    void paintSpan(const Scanline& line, int32_t begin, int32_t end, int32_t coverage) const {
        if (coverage < kVisibleCoverage) return;
        if (color_.a == UINT8_MAX && coverage >= kSolidCoverage) {
            line.fill(begin, end, color_);
            return;
        }
        for (int32_t x = begin; x < end; x += kCellPixels) {
            blend<weightedSum>(line, x, spanWeights(coverage));
        }
    }

    void paintCell(const Scanline& line, int32_t x, simd::I32x4 coverages) const {
        blend<interpolate>(line, x, cellWeights(coverages));
    }

private:
    /// over * weight + under * (1 - weight)
    static simd::U16x8 weightedSum(simd::U16x8 over, simd::U16x8 under, simd::U16x8 weight) {
        return simd::multiplyHigh(over, weight) + simd::multiplyHigh(under, UINT16_MAX - weight);
    }

    template <auto Formula>
    void blend(const Scanline& line, int32_t x, simd::U16x8 coverages) const {
        using namespace simd;
        const auto colors = U8x16(U32x4{} + load<uint32_t>(&color_));
        const U16x8 alphas = U16x8{} + static_cast<uint16_t>(color_.a << 8);
        const U16x8 weights = multiplyHigh(coverages, alphas);
        line.updateCell(x, [&](U8x16 under) { return blendCell<Formula>(colors, under, weights); });
    }

    RGBA8 color_{0, 0, 0, UINT8_MAX};
};

}  // namespace ravok
