#pragma once

#include <cstdint>

#include "ravok/graphics/color.h"
#include "ravok/graphics/rounding.h"

namespace ravok {

/// How a mixed channel becomes a byte. The knob's LEDs and the switch keep the integer part; the
/// hint rounds to the nearest, so that its box and text reach their high colours exactly.
enum class MixRounding { truncate, nearest };

/// `from` at t = 0 to `to` at t = 1, each channel, alpha included, from (1 - t) + to t. Beyond
/// that range of t the channels stop at 0 and 255.
inline RGBA8 mixColors(RGBA8 from, RGBA8 to, float t, MixRounding rounding) {
    const float half = rounding == MixRounding::nearest ? 0.5F : 0.0F;
    const auto channel = [t, half](uint8_t a, uint8_t b) {
        const float value = static_cast<float>(a) * (1 - t) + static_cast<float>(b) * t + half;
        return static_cast<uint8_t>(clampCoordinate(value, 0, UINT8_MAX));
    };
    return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b),
            channel(from.a, to.a)};
}

}  // namespace ravok
