#pragma once

// From float coordinates to integers, defined for every input. Results saturate at a limit far
// outside any image, which leaves room to add a few of them; NaN gives the negative limit.

#include <algorithm>
#include <cstdint>

namespace ravok {

/// NaN gives `low`.
constexpr float clampCoordinate(float value, float low, float high) {
    return std::min(high, std::max(low, value));
}

constexpr float limitCoordinate(float value) {
    constexpr float kLimit = 1 << 28;
    return clampCoordinate(value, -kLimit, kLimit);
}

constexpr int32_t truncateToInt(float value) {
    return static_cast<int32_t>(limitCoordinate(value));
}

constexpr int32_t floorToInt(float value) {
    const int32_t whole = truncateToInt(value);
    return whole - (static_cast<float>(whole) > limitCoordinate(value) ? 1 : 0);
}

constexpr int32_t ceilToInt(float value) {
    const int32_t whole = truncateToInt(value);
    return whole + (static_cast<float>(whole) < limitCoordinate(value) ? 1 : 0);
}

}  // namespace ravok
