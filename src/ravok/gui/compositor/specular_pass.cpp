#include <cmath>
#include <span>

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

F32x4 shininess(const Materials& materials) {
    return kHighlightGain * (1.0F - materials.roughness()) * (1.0F - 0.5F * materials.metalness()) *
           materials.specular();
}

}  // namespace

PassSpecularLight::PassSpecularLight(int threadCount)
    : CompositorPass(threadCount), lobeRows_(threadCount) {
    for (size_t roughness = 0; roughness < exponents_.size(); ++roughness) {
        const float smoothness = 1.0F - static_cast<float>(roughness) / UINT8_MAX;
        exponents_[roughness] = kRoughestExponent * std::exp(kExponentLogRange * smoothness);
    }
}

void PassSpecularLight::resizeBuffers(int32_t /*width*/, int32_t /*height*/, int32_t areaMaxWidth,
                                      int32_t /*areaMaxHeight*/) {
    for (auto& lobes : lobeRows_) lobes.resize(wholeQuads(areaMaxWidth) / kQuadPixels);
}

/// Blinn-Phong. A curved surface spreads the lobe wider, and dims it to keep its energy.
inline PassSpecularLight::Lobes PassSpecularLight::lobesAt(const Row& row, const Eye& eye,
                                                           int32_t column) const {
    const Materials materials = row.materials(column);
    const I32x4 bytes = materials.roughnessBytes();
    const F32x4 flat{exponents_[bytes[0]], exponents_[bytes[1]], exponents_[bytes[2]],
                     exponents_[bytes[3]]};
    const F32x4 exponent = flat / (row.curvature(column) * flat * kCurvatureSpread + 1.0F);
    const F32x4 energy = (exponent + 1.0F) / (flat + 1.0F);

    const Directions halfway = (eye.from(column) + Directions::all(direction)).normalized();
    const F32x4 cosine = dot(halfway, row.normals(column));
    return {simd::max(cosine, simd::splat(kSmallestCosine)), exponent,
            shininess(materials) * energy};
}

void PassSpecularLight::render(int threadIndex, const Box& area,
                               const CompositorPassBuffers& buffers) {
    const F32x4 tint = tintOf(color);
    const int32_t quads = wholeQuads(area.width()) / kQuadPixels;
    const std::span<Lobes> lobes = lobeRows_[threadIndex].span().first(quads);
    for (int32_t y = area.minY; y < area.maxY; ++y) {
        const Row row(buffers, threadIndex, area, y);
        const Eye eye(buffers, area, y);

        // Each step waits on the one before, so only short loops let the processor overlap quads.
        for (int32_t i = 0; i < quads; ++i) lobes[i] = lobesAt(row, eye, i * kQuadPixels);
        for (Lobes& lobe : lobes) lobe.exponent *= fast_math::log(lobe.base);
        for (Lobes& lobe : lobes) lobe.strength *= fast_math::exp(lobe.exponent);
        for (int32_t i = 0; i < quads; ++i)
            row.addDiffuse(i * kQuadPixels, tint, lobes[i].strength);
    }
}

}  // namespace ravok
