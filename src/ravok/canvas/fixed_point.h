#pragma once

// The rasterizer's coordinates: 24.8 fixed point, so 256 subpixels to a pixel.

#include <cmath>
#include <cstdint>

#include "ravok/math/vector.h"

namespace ravok {

constexpr int fpFracBits = 8;
constexpr int32_t kSubpixels = 1 << fpFracBits;

/// The row or column that holds a fixed-point value.
constexpr int32_t pixelOf(int32_t value) {
    return value >> fpFracBits;
}

constexpr int32_t fractionOf(int32_t value) {
    return value & (kSubpixels - 1);
}

/// Truncates toward zero. What 32 bits cannot hold, NaN included, becomes the lowest value.
inline int32_t toFixed(float pixels) {
    const float subpixels = pixels * kSubpixels;
    return std::abs(subpixels) < 0x1p31F ? static_cast<int32_t>(subpixels) : INT32_MIN;
}

struct FixedPoint {
    int32_t x = 0;
    int32_t y = 0;

    friend constexpr bool operator==(const FixedPoint&, const FixedPoint&) = default;
};

inline FixedPoint toFixed(Vector2 point) {
    return {toFixed(point.x()), toFixed(point.y())};
}

}  // namespace ravok
