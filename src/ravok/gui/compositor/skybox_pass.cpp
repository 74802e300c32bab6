#include <array>
#include <bit>
#include <utility>

#include "ravok/gui/compositor/fast_math.h"
#include "ravok/gui/compositor/pbr_passes.h"
#include "ravok/gui/compositor/tile.h"

namespace ravok {
namespace {

using namespace tile;

constexpr int32_t kMaxSkyboxLevel = 12;
constexpr float kLevelsPerRoughnessByte = 6.0F / 255.0F;
constexpr float kCurvatureFootprint = 1e-5F;

/// Where in the skybox each pixel of a quad looks, in level-0 pixels, and how blurred it sees it.
struct Reflections {
    F32x4 x, y, level;
};

Reflections reflectionsAt(const Row& row, const Eye& eye, int32_t column, const Box& skybox) {
    const auto width = static_cast<float>(skybox.width());
    const auto height = static_cast<float>(skybox.height());
    const Directions toEye = eye.from(column);
    const Directions normal = row.normals(column);
    const F32x4 twiceFacing = 2.0F * dot(normal, toEye);
    const F32x4 mirroredX = toEye.x - twiceFacing * normal.x;
    const F32x4 mirroredY = toEye.y - twiceFacing * normal.y;

    // A curved pixel mirrors a whole area of the skybox, and each level has a quarter the pixels.
    const F32x4 footprint = 1.0F + row.curvature(column) * (width * height * kCurvatureFootprint);
    const F32x4 roughLevels =
        simd::toFloat(row.materials(column).roughnessBytes()) * kLevelsPerRoughnessByte;
    return {(0.5F - 0.5F * mirroredX) * (width - 1.0F) + 0.5F,
            (0.5F + 0.5F * mirroredY) * (height - 1.0F) + 0.5F,
            roughLevels + 0.5F * fast_math::linearLog2(footprint)};
}

F32x4 trilinearSample(const Mipmap<RGBA8>& mipmap, float level, float x, float y) {
    const auto finer = static_cast<int32_t>(level);
    const float fraction = level - static_cast<float>(finer);
    const auto sample = [&](int32_t k) {
        return std::bit_cast<F32x4>(mipmap.linearSample(k, x, y));
    };
    if (fraction == 0.0F) return sample(finer);
    return sample(finer) * (1.0F - fraction) + sample(finer + 1) * fraction;
}

}  // namespace

void PassSkyboxReflections::setSkybox(OwnedImage<RGBA8> picture) {
    skybox_ = {};
    if (picture.bounds().empty()) return;
    skybox_.size(kMaxSkyboxLevel, picture.width(), picture.height());
    skybox_.level(0) = std::move(picture);
    skybox_.generateMipmaps(Quality::box);
}

void PassSkyboxReflections::render(int threadIndex, const Box& area,
                                   const CompositorPassBuffers& buffers) {
    if (skybox_.levelCount() == 0) return;
    const Box skybox = skybox_.level(0).bounds();
    const float gain = amount * kByteToUnit * kByteToUnit;  // diffuse and skybox are both bytes
    for (int32_t y = area.minY; y < area.maxY; ++y) {
        const Row row(buffers, threadIndex, area, y);
        const Eye eye(buffers, area, y);
        for (int32_t column = 0; column < row.width(); column += kQuadPixels) {
            const Reflections seen = reflectionsAt(row, eye, column, skybox);
            const F32x4 strength = gain * row.materials(column).metalness();
            const std::array<F32x4, kQuadPixels> colors = row.diffuse(column);
            for (int32_t i = 0; i < kQuadPixels; ++i) {
                const F32x4 sky = trilinearSample(skybox_, seen.level[i], seen.x[i], seen.y[i]);
                row.add(column + i, strength[i] * colors[i] * sky);
            }
        }
    }
}

}  // namespace ravok
