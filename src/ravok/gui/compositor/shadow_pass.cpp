#include <algorithm>
#include <array>

#include "ravok/gui/compositor/pbr_passes.h"
#include "ravok/gui/compositor/tile.h"

namespace ravok {
namespace {

using namespace tile;
using simd::I16x8;
using simd::U16x8;

/// How many pixels up each diagonal an occluder is looked for.
constexpr int32_t kReach = 10;

/// How far above the ray of light an occluder blocks it completely.
constexpr uint16_t kPenumbraDepth = 15360;

constexpr double kFalloffPerPixel = 0.78;

// The up-left diagonal counts 0.7 of the up-right one.
constexpr int16_t kLeftShare = 7;
constexpr int16_t kRightShare = 10;

/// 0.78 ^ distance, scaled so that a pixel with no occluder gets a light of 1.
constexpr std::array<float, kReach> kWeights = [] {
    std::array<double, kReach> falloff{};
    double total = 0.0;
    for (int32_t i = 0; i < kReach; ++i) {
        falloff[i] = kFalloffPerPixel * (i == 0 ? 1.0 : falloff[i - 1]);
        total += falloff[i] * (kLeftShare + kRightShare) * kPenumbraDepth;
    }
    std::array<float, kReach> weights{};
    for (int32_t i = 0; i < kReach; ++i) weights[i] = static_cast<float>(falloff[i] / total);
    return weights;
}();

/// Lanes 2i and 2i + 1 come from lane i of `left` and of `right`.
U16x8 interleave(U16x8 left, U16x8 right) {
    return simd::shuffle<0, 8, 1, 9, 2, 10, 3, 11>(left, right);
}

/// The share of the light that reaches each pixel of a quad. `depthAt(dx, distance)` gives, in its
/// low lanes, the depths `dx` to the right of the quad and `distance` rows above it.
template <class DepthAt>
F32x4 lightPastOccluders(DepthAt depthAt) {
    using namespace simd;
    const auto shares = I16x8(interleave(U16x8{} + kLeftShare, U16x8{} + kRightShare));
    const U16x8 own = interleave(depthAt(0, 0), depthAt(0, 0));
    F32x4 light{};
#pragma GCC unroll 10
    for (int32_t distance = 1; distance <= kReach; ++distance) {
        // The ray rises by one depth unit with each pixel.
        const U16x8 rise = U16x8{} + static_cast<uint16_t>(distance);
        const U16x8 occluders =
            interleave(depthAt(-distance, distance), depthAt(distance, distance));
        const U16x8 aboveRay = subtractSaturated(subtractSaturated(occluders, own), rise);
        const auto lit = I16x8(subtractSaturated(U16x8{} + kPenumbraDepth, aboveRay));
        light += kWeights[distance - 1] * toFloat(multiplyAddPairs(lit, shares));
    }
    return light;
}

/// A row of the depth map with those above it, for which the map's edge pixels repeat outward.
class Skyline {
public:
    Skyline(ImageRef<const L16> depth, int32_t y) : width_(depth.w) {
        for (int32_t up = 0; up <= kReach; ++up) rows_[up] = depth.row(std::max(y - up, 0));
    }

    F32x4 lightAt(int32_t x) const {
        if (x < kReach || x + kQuadPixels + kReach > width_) return lightNearEdge(x);
        return lightPastOccluders(
            [&](int32_t dx, int32_t up) { return simd::load64<U16x8>(rows_[up] + x + dx); });
    }

private:
    F32x4 lightNearEdge(int32_t x) const {
        return lightPastOccluders([&](int32_t dx, int32_t up) {
            const auto at = [&](int32_t lane) {
                return rows_[up][std::clamp(x + dx + lane, 0, width_ - 1)].l;
            };
            return U16x8{at(0), at(1), at(2), at(3)};
        });
    }

    int32_t width_;
    std::array<const L16*, kReach + 1> rows_;
};

}  // namespace

void PassObliqueShadowLight::render(int threadIndex, const Box& area,
                                    const CompositorPassBuffers& buffers) {
    const F32x4 tint = tintOf(color);
    for (int32_t y = area.minY; y < area.maxY; ++y) {
        const Row row(buffers, threadIndex, area, y);
        const Skyline skyline(buffers.depthMap.level(0).toRef(), y);
        for (int32_t column = 0; column < row.width(); column += kQuadPixels) {
            row.addDiffuse(column, tint, skyline.lightAt(area.minX + column));
        }
    }
}

}  // namespace ravok
