#include "ravok/pbrwidgets/logo.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ravok/core/browse.h"
#include "ravok/graphics/rounding.h"
#include "ravok/pbrwidgets/approach.h"

namespace ravok {
namespace {

/// x / 255 for x up to 255 * 255 * 2, as (x * 32897) >> 23.
constexpr uint32_t divideBy255(uint32_t x) {
    constexpr uint32_t kReciprocal = 32897;
    constexpr int kShift = 23;
    return (x * kReciprocal) >> kShift;
}

}  // namespace

UILogo::UILogo(UIContext& context, OwnedImage<RGBA8> picture)
    : UIElement(context, flagPBR | flagAnimated),
      source_(std::move(picture)),
      resized_(source_.toRef(), kResizePlainChannels) {}

void UILogo::reflow() {
    resized_.at(width(), height());
}

Click UILogo::onMouseClick(int, int, MouseButton, bool, MouseState) {
    if (targetURL.empty()) return Click::notTaken;
    browseNoGC(targetURL);
    return Click::beginDrag;
}

void UILogo::onAnimate(double dt, double) {
    const float target = isDragged() || isMouseOver() ? 1.0F : 0.0F;
    if (approach(hoverLevel_, target, dt, hoverRate)) setDirtyWhole();
}

void UILogo::onDrawPBR(ImageRef<RGBA8> diffuseMap, ImageRef<L16>, ImageRef<RGBA8>,
                       std::span<const Box> dirtyRects) {
    const ImageRef<const RGBA8> logo = resized_.at(width(), height());
    const auto scale = static_cast<uint32_t>(truncateToInt(normalEmissive * (1 - hoverLevel_) +
                                                           hoveredEmissive * hoverLevel_ + 0.5F)) &
                       UINT8_MAX;
    const auto blend = [](uint32_t over, uint32_t under, uint32_t alpha) {
        return std::min<uint32_t>(UINT8_MAX,
                                  divideBy255(over * alpha + under * (UINT8_MAX - alpha)));
    };
    for (const Box& rect : dirtyRects) {
        const Box part = rect.intersection(logo.bounds());
        for (int32_t y = part.minY; y < part.maxY; ++y) {
            for (int32_t x = part.minX; x < part.maxX; ++x) {
                const RGBA8 l = logo(x, y);
                RGBA8& d = diffuseMap(x, y);
                const uint32_t alpha = blend(l.a, d.a, l.a);
                d.r = static_cast<uint8_t>(blend(l.r, d.r, l.a));
                d.g = static_cast<uint8_t>(blend(l.g, d.g, l.a));
                d.b = static_cast<uint8_t>(blend(l.b, d.b, l.a));
                // The glow: the base amount, and the scale where the logo covers; at most whole.
                const uint32_t glow = (baseEmissive * 256U + alpha * scale + 128) >> 8;
                d.a = static_cast<uint8_t>(std::min<uint32_t>(glow, UINT8_MAX));
            }
        }
    }
}

}  // namespace ravok
