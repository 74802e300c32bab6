#pragma once

#include <cstdint>
#include <span>

#include "ravok/canvas/coverage_row.h"
#include "ravok/cpu/simd.h"
#include "ravok/graphics/color.h"

namespace ravok {

/// One row of the target, reached a cell at a time. Its first and last cells may stick out of the
/// clip box, where the pixels are another thread's or do not exist: those read as zero and are
/// never written.
struct Scanline {
    RGBA8* pixels;  ///< Column 0.
    int32_t left;
    int32_t right;
    int32_t y;

    std::span<RGBA8> visiblePixels() const { return {pixels + left, pixels + right}; }

    simd::U8x16 loadCell(int32_t x) const {
        if (holdsCell(x)) [[likely]]
            return simd::load<simd::U8x16>(pixels + x);
        const auto word = [&](int32_t column) {
            return holds(column) ? simd::load<uint32_t>(pixels + column) : 0;
        };
        return simd::U8x16(simd::U32x4{word(x), word(x + 1), word(x + 2), word(x + 3)});
    }

    void storeCell(int32_t x, simd::U8x16 cell) const {
        if (holdsCell(x)) [[likely]]
            return simd::store(pixels + x, cell);
        for (int32_t lane = 0; lane < kCellPixels; ++lane) {
            if (holds(x + lane)) simd::store<uint32_t>(pixels + x + lane, simd::U32x4(cell)[lane]);
        }
    }

private:
    bool holds(int32_t column) const { return column >= left && column < right; }
    bool holdsCell(int32_t x) const { return x >= left && x + kCellPixels <= right; }
};

}  // namespace ravok
