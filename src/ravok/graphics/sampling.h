#pragma once

// Reading an image between its pixels. Pixel centres lie at half-integers, and edge pixels repeat
// outward, so any coordinates are safe, even NaN. Results are in the pixel type's own units.
// All of it is inline, because the compositor samples several times for every pixel.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "ravok/cpu/simd.h"
#include "ravok/graphics/image_ref.h"
#include "ravok/graphics/rounding.h"
#include "ravok/math/vector.h"

namespace ravok::sampling {

inline float channelsOf(const L16& pixel) {
    return pixel.l;
}

inline simd::F32x4 channelsOf(const RGBA8& pixel) {
    return simd::toFloat(simd::loadBytes(&pixel));
}

inline simd::F32x4 channelsOf(const RGBA16& pixel) {
    return simd::toFloat(simd::widenLow(simd::load64<simd::U16x8>(&pixel)));
}

inline float toSample(float channel) {
    return channel;
}

inline Vector4 toSample(simd::F32x4 channels) {
    return std::bit_cast<Vector4>(channels);
}

/// The two pixels around a position along one axis.
struct LinearTaps {
    int32_t first;
    int32_t second;
    float fraction;

    LinearTaps(float position, int32_t extent) {
        const float centred =
            clampCoordinate(position - 0.5F, 0.0F, static_cast<float>(extent - 1));
        first = static_cast<int32_t>(centred);
        second = std::min(first + 1, extent - 1);
        fraction = centred - static_cast<float>(first);
    }

    template <class Channels>
    Channels mix(Channels a, Channels b) const {
        return a * (1.0F - fraction) + b * fraction;
    }
};

/// The four pixels around a position along one axis.
struct CubicTaps {
    std::array<int32_t, 4> indices;
    float fraction;

    CubicTaps(float position, int32_t extent) {
        // One pixel beyond an edge, every tap with a weight already falls on the edge pixel.
        const float centred = clampCoordinate(position - 0.5F, -1.0F, static_cast<float>(extent));
        const int32_t floor = centred < 0.0F ? -1 : static_cast<int32_t>(centred);
        const auto inside = [extent](int32_t index) { return std::clamp(index, 0, extent - 1); };
        indices = {inside(floor - 1), inside(floor), inside(floor + 1), inside(floor + 2)};
        fraction = centred - static_cast<float>(floor);
    }
};

/// The Catmull-Rom spline from `p1` at t = 0 to `p2` at t = 1.
inline simd::F32x4 cubicInterp(float t, simd::F32x4 p0, simd::F32x4 p1, simd::F32x4 p2,
                               simd::F32x4 p3) {
    const simd::F32x4 cubic = 0.5F * (p3 - p0) + 1.5F * (p1 - p2);
    const simd::F32x4 linear = 0.5F * (p2 - p0);
    const simd::F32x4 square = (p2 - p1) - cubic - linear;  // the terms add up to p2 at t = 1
    return ((cubic * t + square) * t + linear) * t + p1;
}

/// A float for one channel, a `Vector4` for four.
template <class Pixel>
inline auto bilinear(ImageRef<const Pixel> image, float x, float y) {
    const LinearTaps columns(x, image.w);
    const LinearTaps rows(y, image.h);
    const auto across = [&](int32_t row) {
        const Pixel* pixels = image.row(row);
        return columns.mix(channelsOf(pixels[columns.first]), channelsOf(pixels[columns.second]));
    };
    return toSample(rows.mix(across(rows.first), across(rows.second)));
}

/// Limited to 0 .. 65535 for either depth, so 8-bit results overshoot 255 beside a sharp edge.
template <class Pixel>
inline Vector4 bicubic(ImageRef<const Pixel> image, float x, float y) {
    const CubicTaps columns(x, image.w);
    const CubicTaps rows(y, image.h);
    std::array<simd::F32x4, 4> across;
#pragma GCC unroll 4
    for (size_t i = 0; i < across.size(); ++i) {
        const Pixel* pixels = image.row(rows.indices[i]);
        const auto tap = [&](size_t column) { return channelsOf(pixels[columns.indices[column]]); };
        across[i] = cubicInterp(columns.fraction, tap(0), tap(1), tap(2), tap(3));
    }
    const simd::F32x4 value =
        cubicInterp(rows.fraction, across[0], across[1], across[2], across[3]);
    return toSample(simd::clamp(value, 0.0F, UINT16_MAX));
}

}  // namespace ravok::sampling
