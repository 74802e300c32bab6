#include <algorithm>

#include "ravok/gui/compositor/blue_noise.h"
#include "ravok/gui/compositor/level_sampler.h"
#include "ravok/gui/compositor/pbr_passes.h"
#include "ravok/gui/compositor/tile.h"

namespace ravok {
namespace {

using namespace tile;

constexpr float kGlowPerLevel = 0.00134F;
constexpr float kDitherPerNoiseStep = 0.003F;
constexpr float kNoiseMiddle = 127.5F;

/// A factor around 1 that hides the bands of a faint, wide glow.
float dither(int32_t x, int32_t y) {
    return 1.0F + kDitherPerNoiseStep * (static_cast<float>(blueNoiseAt(x, y)) - kNoiseMiddle);
}

/// The sum of levels 1 to 5 of the diffuse map. The widest two are stretched so far that straight
/// interpolation would show their pixels.
class Glow {
public:
    Glow(const Mipmap<RGBA8>& diffuse, const Box& strip)
        : near_{{diffuse, 1, strip}, {diffuse, 2, strip}, {diffuse, 3, strip}},
          far_{{diffuse, 4, strip}, {diffuse, 5, strip}} {}

    void moveTo(int32_t y) {
        for (auto& level : near_) level.moveTo(y);
        for (auto& level : far_) level.moveTo(y);
    }

    F32x4 at(int32_t column, float widestShare) const {
        return near_[0].at(column) + near_[1].at(column) + near_[2].at(column) +
               far_[0].at(column) + widestShare * far_[1].at(column);
    }

private:
    LevelSampler<RGBA8, Linear> near_[3];
    LevelSampler<RGBA8, Cubic> far_[2];
};

/// Whether all pixels of level `k` that the samples of `area` can reach are zero.
bool isDark(const Mipmap<RGBA8>& diffuse, int32_t k, const Box& area) {
    constexpr int32_t kFilterReach = 2;
    const Box under{area.minX >> k, area.minY >> k, (area.maxX >> k) + 1, (area.maxY >> k) + 1};
    const Box reach = under.grow(kFilterReach).intersection(diffuse.level(k).bounds());
    const ImageRef<const RGBA8> pixels = diffuse.level(k).toRef().crop(reach);
    for (int32_t y = 0; y < pixels.h; ++y) {
        uint32_t bits = 0;
        for (const RGBA8& pixel : pixels.scanline(y)) bits |= simd::load<uint32_t>(&pixel);
        if (bits != 0) return false;
    }
    return true;
}

/// Most tiles are far from anything that glows, and looking costs much less than sampling.
bool anyGlowReaches(const Mipmap<RGBA8>& diffuse, const Box& area) {
    const int32_t last = diffuse.levelCount() - 1;
    for (int32_t k = std::min(1, last); k <= last; ++k) {
        if (!isDark(diffuse, k, area)) return true;
    }
    return false;
}

}  // namespace

void PassEmissiveContribution::render(int threadIndex, const Box& area,
                                      const CompositorPassBuffers& buffers) {
    if (!anyGlowReaches(buffers.diffuseMap, area)) return;
    forEachStrip(area, [&](const Box& strip) {
        Glow glow(buffers.diffuseMap, strip);
        for (int32_t y = strip.minY; y < strip.maxY; ++y) {
            const Row row(buffers, threadIndex, area, y);
            glow.moveTo(y);
            for (int32_t x = strip.minX; x < strip.maxX; ++x) {
                row.add(x - area.minX, kGlowPerLevel * glow.at(x - strip.minX, dither(x, y)));
            }
        }
    });
}

}  // namespace ravok
