#include "plugin/gui/widgets/round_leds.h"

#include <algorithm>
#include <cstdint>

#include "ravok/graphics/rounding.h"

namespace plugin {
namespace {

using namespace ravok;

constexpr RGBA8 kUnlit{200, 200, 200, 255};

/// Truncates, within 0..255. NaN gives 0.
uint8_t toAlpha(float value) {
    return static_cast<uint8_t>(std::clamp<int32_t>(truncateToInt(value), 0, UINT8_MAX));
}

}  // namespace

void UIRoundLED::drawShapes(Canvas& canvas) {
    // The centre lies on a pixel's corner, also where the size is odd.
    const int centreX = width() / 2;
    const int centreY = height() / 2;
    canvas.fillStyle(colorForThisDraw());
    canvas.fillCircle(centreX, centreY, 0.5F * height());
}

RGBA8 UIFlashingLED::colorForThisDraw() {
    if (!lit.exchange(false)) return kUnlit;
    const uint8_t alpha = toAlpha(level);
    return {.r = 165, .g = static_cast<uint8_t>(UINT8_MAX - alpha), .b = 30, .a = alpha};
}

RGBA8 UILedBassDisplay::colorForThisDraw() {
    return {.r = 165, .g = 35, .b = 35, .a = toAlpha(brightness * UINT8_MAX)};
}

}  // namespace plugin
