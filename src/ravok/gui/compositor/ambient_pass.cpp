#include "ravok/gui/compositor/level_sampler.h"
#include "ravok/gui/compositor/pbr_passes.h"
#include "ravok/gui/compositor/tile.h"

namespace ravok {
namespace {

using namespace tile;

/// How far below its surroundings a pixel gets no ambient light at all.
constexpr float kFullOcclusionDepth = 23040.0F;

/// The mean of levels 1 to 4 of the depth map.
class Surroundings {
public:
    Surroundings(const Mipmap<L16>& depth, const Box& strip)
        : levels_{{depth, 1, strip}, {depth, 2, strip}, {depth, 3, strip}, {depth, 4, strip}} {}

    void moveTo(int32_t y) {
        for (auto& level : levels_) level.moveTo(y);
    }

    F32x4 at(int32_t column) const {
        return 0.25F * (levels_[0].at(column) + levels_[1].at(column) + levels_[2].at(column) +
                        levels_[3].at(column));
    }

private:
    LevelSampler<L16, Linear> levels_[4];
};

}  // namespace

void PassAmbientOcclusion::render(int threadIndex, const Box& area,
                                  const CompositorPassBuffers& buffers) {
    const F32x4 tint = simd::splat(amount * kByteToUnit);
    forEachStrip(area, [&](const Box& strip) {
        Surroundings surroundings(buffers.depthMap, strip);
        for (int32_t y = strip.minY; y < strip.maxY; ++y) {
            const Row row(buffers, threadIndex, area, y);
            surroundings.moveTo(y);
            for (int32_t i = 0; i < strip.width(); i += kQuadPixels) {
                const int32_t column = strip.minX - area.minX + i;
                const F32x4 height = simd::toFloat(row.depth(column)) - surroundings.at(i);
                const F32x4 exposure = 1.0F + height * (1.0F / kFullOcclusionDepth);
                row.addDiffuse(column, tint, simd::clamp(exposure, 0.0F, 1.0F));
            }
        }
    });
}

}  // namespace ravok
