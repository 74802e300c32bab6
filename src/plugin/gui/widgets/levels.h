#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

namespace plugin {

/// Silence is minus infinity.
inline float toDecibels(float level) {
    constexpr auto kDecibelsPerNeper = static_cast<float>(20 / std::numbers::ln10);
    return std::log(level) * kDecibelsPerNeper;
}

/// Ignores samples that are not numbers.
inline float peakMagnitude(std::span<const float> samples) {
    float peak = 0.0F;
    for (const float sample : samples) peak = std::max(peak, std::abs(sample));
    return peak;
}

}  // namespace plugin
