#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>

#include "ravok/core/vec.h"
#include "ravok/graphics/image.h"
#include "ravok/graphics/sampling.h"

namespace ravok {

/// The filter that builds a level from the one before it; mipmap_filters.h describes each.
enum class Quality { box, cubic, boxAlphaCovIntoPremul };

/// The part of the next level that depends on `area` of a level of the given size.
Box impactOnNextLevel(Quality quality, const Box& area, int32_t width, int32_t height);

/// One picture at a chain of resolutions, each half the one before, rounded down. The owner draws
/// into level 0 and has the others built. `RGBA8` has all three filters, `L16` has box and cubic,
/// and `RGBA16` is only sampled. Many threads may sample at once while none writes.
template <class Pixel>
class Mipmap {
public:
    /// Lays out levels 0 to `maxLevel`, or as many of them as have pixels, with undefined contents.
    void size(int32_t maxLevel, int32_t width, int32_t height);

    int32_t levelCount() const { return static_cast<int32_t>(levels_.size()); }

    /// The owner may lay a level out again at the same size, to give it a border.
    OwnedImage<Pixel>& level(int32_t index) { return levels_[index]; }
    const OwnedImage<Pixel>& level(int32_t index) const { return levels_[index]; }

    /// Rebuilds every level from level 0. From level 3 on, `Quality.box` gives way to cubic.
    void generateMipmaps(Quality quality);

    /// Rebuilds the part of level `index` (1 or more) that depends on `area` of the level before
    /// it, and returns that part: the area to hand to the next level.
    Box updateLevel(Quality quality, const Box& area, int32_t index);

    // The samplers take level-0 coordinates, and the nearest level that exists; there must be one.

    /// A float for `L16`, otherwise a `Vector4`.
    auto linearSample(int32_t index, float x, float y) const {
        const int32_t k = nearestLevel(index);
        return sampling::bilinear(level(k).toRef(), x * factors[k], y * factors[k]);
    }

    /// For the four-channel types.
    Vector4 cubicSample(int32_t index, float x, float y) const {
        const int32_t k = nearestLevel(index);
        return sampling::bicubic(level(k).toRef(), x * factors[k], y * factors[k]);
    }

private:
    static constexpr int32_t kSampledLevels = 14;

    /// 2 ^ -k: from level-0 coordinates to those of level k.
    static constexpr std::array<float, kSampledLevels> factors = [] {
        std::array<float, kSampledLevels> powers{};
        for (int32_t k = 0; k < kSampledLevels; ++k) powers[k] = 1.0F / static_cast<float>(1 << k);
        return powers;
    }();

    int32_t nearestLevel(int32_t index) const {
        assert(!levels_.empty());
        return std::clamp(index, 0, std::min(levelCount(), kSampledLevels) - 1);
    }

    Vec<OwnedImage<Pixel>> levels_;
};

}  // namespace ravok
