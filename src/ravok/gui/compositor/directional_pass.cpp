#include "ravok/gui/compositor/pbr_passes.h"
#include "ravok/gui/compositor/tile.h"

namespace ravok {
namespace {

// The light is 0 where the surface faces it this much, on a scale from 0 (away) to 1 (toward it).
constexpr float kSmoothTerminator = 0.24F;
constexpr float kTerminatorPerRoughness = -0.5F;

}  // namespace

void PassDirectionalLight::render(int threadIndex, const Box& area,
                                  const CompositorPassBuffers& buffers) {
    using namespace tile;
    const F32x4 tint = tintOf(color);
    const Directions toLight = Directions::all(direction);
    for (int32_t y = area.minY; y < area.maxY; ++y) {
        const Row row(buffers, threadIndex, area, y);
        for (int32_t column = 0; column < row.width(); column += kQuadPixels) {
            const F32x4 facing = 0.5F + 0.5F * dot(row.normals(column), toLight);
            const F32x4 terminator =
                kSmoothTerminator + kTerminatorPerRoughness * row.materials(column).roughness();
            // Not clamped: beyond the terminator this light darkens.
            row.addDiffuse(column, tint, (facing - terminator) / (1.0F - terminator));
        }
    }
}

}  // namespace ravok
