#include <cmath>

#include "ravok/gui/compositor/fast_math.h"
#include "ravok/gui/compositor/pbr_passes.h"
#include "ravok/gui/compositor/tile.h"

namespace ravok {
namespace {

using namespace tile;

// The exponent grows from the roughest surface to the smoothest by a factor of e ^ 5.5.
constexpr float kRoughestExponent = 0.8F * 2.8F;
constexpr float kExponentLogRange = 5.5F;

constexpr float kCurvatureSpread = 4e-5F;
constexpr float kSmallestCosine = 0.001F;  // keeps the logarithm defined
constexpr float kHighlightGain = 10.0F;

/// The Blinn-Phong lobe. A curved surface spreads it wider, and so dims it to keep its energy.
F32x4 highlight(F32x4 cosine, F32x4 flatExponent, F32x4 curvature) {
    const F32x4 exponent = flatExponent / (curvature * flatExponent * kCurvatureSpread + 1.0F);
    const F32x4 energy = (exponent + 1.0F) / (flatExponent + 1.0F);
    return energy * fast_math::pow(simd::max(cosine, simd::splat(kSmallestCosine)), exponent);
}

F32x4 shininess(const Materials& materials) {
    return kHighlightGain * (1.0F - materials.roughness()) * (1.0F - 0.5F * materials.metalness()) *
           materials.specular();
}

}  // namespace

PassSpecularLight::PassSpecularLight(int threadCount) : CompositorPass(threadCount) {
    for (size_t roughness = 0; roughness < exponents_.size(); ++roughness) {
        const float smoothness = 1.0F - static_cast<float>(roughness) / UINT8_MAX;
        exponents_[roughness] = kRoughestExponent * std::exp(kExponentLogRange * smoothness);
    }
}

void PassSpecularLight::render(int threadIndex, const Box& area,
                               const CompositorPassBuffers& buffers) {
    const F32x4 tint = tintOf(color);
    const Directions toLight = Directions::all(direction);
    for (int32_t y = area.minY; y < area.maxY; ++y) {
        const Row row(buffers, threadIndex, area, y);
        const Eye eye(buffers, area, y);
        for (int32_t column = 0; column < row.width(); column += kQuadPixels) {
            const Materials materials = row.materials(column);
            const I32x4 bytes = materials.roughnessBytes();
            const F32x4 exponent{exponents_[bytes[0]], exponents_[bytes[1]], exponents_[bytes[2]],
                                 exponents_[bytes[3]]};
            const Directions halfway = (eye.from(column) + toLight).normalized();
            const F32x4 lobe =
                highlight(dot(halfway, row.normals(column)), exponent, row.curvature(column));
            row.addDiffuse(column, tint, shininess(materials) * lobe);
        }
    }
}

}  // namespace ravok
