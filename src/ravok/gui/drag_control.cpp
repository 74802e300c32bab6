#include "ravok/gui/drag_control.h"

#include <algorithm>
#include <cmath>

namespace ravok {

std::optional<double> EndStops::limit(double current, double wanted, int position) {
    // Not a number: the control has no length, or the parameter no range.
    if (std::isnan(wanted)) return std::nullopt;
    if (position > bottomCrosspoint_ || position < topCrosspoint_) return std::nullopt;

    if (wanted > 0) {
        bottomCrosspoint_ = kNoBottom;
    } else if (current > 0) {
        bottomCrosspoint_ = position;
    }
    if (wanted < 1) {
        topCrosspoint_ = kNoTop;
    } else if (current < 1) {
        topCrosspoint_ = position;
    }
    return std::clamp(wanted, 0.0, 1.0);
}

KnobCircle::KnobCircle(int width, int height) {
    const int side = std::min(width, height);
    const auto middleOf = [side](int length) {
        const int margin = (length - side) / 2;
        return static_cast<float>(2 * margin + side - 1) / 2;
    };
    centre = {middleOf(width), middleOf(height)};
    radius = static_cast<float>(side) / 2;
}

bool KnobCircle::contains(int x, int y) const {
    const Vector2 point(static_cast<float>(x), static_cast<float>(y));
    const float distance = (point - centre).magnitude();
    return distance < radius;
}

}  // namespace ravok
