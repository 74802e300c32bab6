#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "ravok/cpu/simd.h"
#include "ravok/graphics/mipmap.h"
#include "ravok/graphics/sampling.h"
#include "ravok/gui/compositor/tile.h"

namespace ravok::tile {

/// The widest part of a tile that one `LevelSampler` serves; its rows live on the stack.
constexpr int32_t kStripPixels = 64;

/// Calls `visit(strip)` for the strips of `area`, from left to right.
template <class Visitor>
void forEachStrip(const Box& area, Visitor visit) {
    for (int32_t x = area.minX; x < area.maxX; x += kStripPixels) {
        visit(Box{x, area.minY, std::min(x + kStripPixels, area.maxX), area.maxY});
    }
}

/// The pixels of a level that make up a sample along one axis, and the share of each.
template <size_t Count>
struct Taps {
    std::array<int32_t, Count> indices;
    std::array<float, Count> weights;
};

struct Linear {
    static constexpr size_t kTaps = 2;

    static Taps<kTaps> tapsAt(float position, int32_t extent) {
        const sampling::LinearTaps taps(position, extent);
        return {{taps.first, taps.second}, {1.0F - taps.fraction, taps.fraction}};
    }

    static F32x4 limit(F32x4 sample) { return sample; }
};

struct Cubic {
    static constexpr size_t kTaps = 4;

    static Taps<kTaps> tapsAt(float position, int32_t extent) {
        const sampling::CubicTaps taps(position, extent);
        // The spline is linear in its points, so through the unit vectors it gives their weights.
        const F32x4 w = sampling::cubicInterp(taps.fraction, F32x4{1, 0, 0, 0}, F32x4{0, 1, 0, 0},
                                              F32x4{0, 0, 1, 0}, F32x4{0, 0, 0, 1});
        return {taps.indices, {w[0], w[1], w[2], w[3]}};
    }

    /// The spline undershoots beside a sharp edge.
    static F32x4 limit(F32x4 sample) { return simd::max(sample, F32x4{}); }
};

/// The samples of one mipmap level at the pixel centres of a strip, as `linearSample` or
/// `cubicSample` gives them. The filter is separable, so each row of the level is stretched across
/// the strip once, and a sample is then only a weighted sum down one column of those rows.
template <class Pixel, class Filter>
class LevelSampler {
public:
    LevelSampler(const Mipmap<Pixel>& mipmap, int32_t level, const Box& strip)
        : columnCount_(wholeQuads(strip.width())) {
        assert(strip.width() <= kStripPixels);
        const int32_t nearest = std::min(level, mipmap.levelCount() - 1);
        image_ = mipmap.level(nearest).toRef();
        scale_ = 1.0F / static_cast<float>(1 << nearest);
        for (int32_t i = 0; i < columnCount_; ++i) columns_[i] = tapsAt(strip.minX + i, image_.w);
        heldRows_.fill(-1);
    }

    /// Moves to row `y` of the editor; cheapest when that is the next row down.
    void moveTo(int32_t y) {
        const Taps<kTaps> taps = tapsAt(y, image_.h);
        weights_.fill(F32x4{});
        for (size_t tap = 0; tap < kTaps; ++tap) {
            const int32_t index = taps.indices[tap];
            const size_t slot = static_cast<size_t>(index) % kTaps;
            if (heldRows_[slot] != index) stretchRow(index, slot);
            weights_[slot] += taps.weights[tap];
        }
    }

    /// From the strip's `column` on: the four channels of one pixel, or a quad of one channel.
    F32x4 at(int32_t column) const {
        F32x4 sum = weights_[0] * simd::load<F32x4>(&rows_[0][column]);
#pragma GCC unroll 4
        for (size_t slot = 1; slot < kTaps; ++slot) {
            sum += weights_[slot] * simd::load<F32x4>(&rows_[slot][column]);
        }
        return Filter::limit(sum);
    }

private:
    static constexpr size_t kTaps = Filter::kTaps;
    using Sample = decltype(sampling::channelsOf(Pixel{}));

    Taps<kTaps> tapsAt(int32_t pixel, int32_t extent) const {
        return Filter::tapsAt((static_cast<float>(pixel) + 0.5F) * scale_, extent);
    }

    void stretchRow(int32_t index, size_t slot) {
        const Pixel* pixels = image_.row(index);
        for (int32_t i = 0; i < columnCount_; ++i) {
            const Taps<kTaps>& taps = columns_[i];
            Sample sum = taps.weights[0] * sampling::channelsOf(pixels[taps.indices[0]]);
#pragma GCC unroll 4
            for (size_t tap = 1; tap < kTaps; ++tap) {
                sum += taps.weights[tap] * sampling::channelsOf(pixels[taps.indices[tap]]);
            }
            rows_[slot][i] = sum;
        }
        heldRows_[slot] = index;
    }

    ImageRef<const Pixel> image_;
    float scale_;
    int32_t columnCount_;
    std::array<Taps<kTaps>, kStripPixels> columns_;

    // Row i of the level goes into slot i % kTaps. A slot that no tap falls on has no weight.
    std::array<std::array<Sample, kStripPixels>, kTaps> rows_{};
    std::array<int32_t, kTaps> heldRows_;
    std::array<F32x4, kTaps> weights_;
};

}  // namespace ravok::tile
