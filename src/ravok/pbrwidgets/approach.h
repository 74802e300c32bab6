#pragma once

#include <cmath>

namespace ravok {

/// Moves `level` a tick of `dt` seconds towards `target`, exponentially with the time constant
/// 1 / `rate`: level' = level k + target (1 - k), with k = exp(-rate dt). A step of no more than
/// a thousandth is not taken, so that a settled animation stops asking for redraws. True when the
/// level moved.
inline bool approach(float& level, float target, double dt, double rate) {
    constexpr float kSmallestStep = 0.001F;
    const double k = std::exp(-rate * dt);
    const auto next = static_cast<float>(level * k + target * (1 - k));
    if (std::abs(next - level) <= kSmallestStep) return false;
    level = next;
    return true;
}

}  // namespace ravok
