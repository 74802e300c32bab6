#pragma once

#include <cstdint>

#include "ravok/canvas/cell_blend.h"
#include "ravok/canvas/scanline.h"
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
            for (int32_t x = begin; x < end; x += kCellPixels) line.storeCell(x, colors());
            return;
        }
        const simd::U16x8 weights = timesAlpha(spanWeights(coverage));
        for (int32_t x = begin; x < end; x += kCellPixels) {
            line.storeCell(x, blendCell<weightedSum>(colors(), line.loadCell(x), weights));
        }
    }

    void paintCell(const Scanline& line, int32_t x, simd::I32x4 coverages) const {
        const simd::U16x8 weights = timesAlpha(cellWeights(coverages));
        line.storeCell(x, blendCell<interpolate>(colors(), line.loadCell(x), weights));
    }

private:
    /// over * weight + under * (1 - weight)
    static simd::U16x8 weightedSum(simd::U16x8 over, simd::U16x8 under, simd::U16x8 weight) {
        return simd::multiplyHigh(over, weight) + simd::multiplyHigh(under, UINT16_MAX - weight);
    }

    simd::U8x16 colors() const {
        return simd::U8x16(simd::U32x4{} + simd::load<uint32_t>(&color_));
    }

    simd::U16x8 timesAlpha(simd::U16x8 weights) const {
        return simd::multiplyHigh(weights, simd::U16x8{} + static_cast<uint16_t>(color_.a << 8));
    }

    RGBA8 color_{0, 0, 0, UINT8_MAX};
};

}  // namespace ravok
