#include "ravok/gui/compositor/pbr_passes.h"
#include "ravok/gui/compositor/tile.h"

namespace ravok {
namespace {

using namespace tile;

constexpr float kRedLuminance = 0.212655F;
constexpr float kGreenLuminance = 0.715158F;
constexpr float kBlueLuminance = 0.072187F;

/// Gives each of the 256 levels an equal share of 0 .. 1.
constexpr float kUnitToByte = 255.99F;

struct ToneMap {
    float threshold;
    float bleedPerExcess;

    /// A quad of opaque pixels.
    simd::U32x4 apply(F32x4 red, F32x4 green, F32x4 blue) const {
        using namespace simd;
        const auto excess = [&](F32x4 channel) { return max(channel - threshold, F32x4{}); };
        const F32x4 bleed =
            bleedPerExcess * (kRedLuminance * excess(red) + kGreenLuminance * excess(green) +
                              kBlueLuminance * excess(blue));
        const auto toByte = [&](F32x4 channel) {
            return U32x4(truncateToInt(clamp(kUnitToByte * (channel + bleed), 0.0F, UINT8_MAX)));
        };
        return toByte(red) | toByte(green) << 8 | toByte(blue) << 16 | uint32_t{UINT8_MAX} << 24;
    }
};

}  // namespace

void PassClampAndConvertTo8bit::render(int threadIndex, const Box& area,
                                       const CompositorPassBuffers& buffers) {
    const ToneMap toneMap{tonemapThreshold, tonemapRatio / 3.0F};
    for (int32_t y = area.minY; y < area.maxY; ++y) {
        const Row row(buffers, threadIndex, area, y);
        RGBA8* output = &buffers.outputBuf(area.minX, y);
        for (int32_t column = 0; column < row.width(); column += kQuadPixels) {
            // Four pixels, until they are transposed into the channels that they are named for.
            F32x4 red = row.light(column);
            F32x4 green = row.light(column + 1);
            F32x4 blue = row.light(column + 2);
            F32x4 alpha = row.light(column + 3);
            simd::transpose(red, green, blue, alpha);

            const simd::U32x4 pixels = toneMap.apply(red, green, blue);
            if (const int32_t count = row.width() - column; count < kQuadPixels) {
                for (int32_t i = 0; i < count; ++i)
                    simd::store<uint32_t>(output + column + i, pixels[i]);
            } else {
                simd::store(output + column, pixels);
            }
        }
    }
}

}  // namespace ravok
