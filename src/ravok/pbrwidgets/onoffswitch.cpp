#include "ravok/pbrwidgets/onoffswitch.h"

#include <cmath>

#include "ravok/graphics/draw.h"
#include "ravok/graphics/rounding.h"
#include "ravok/pbrwidgets/approach.h"
#include "ravok/pbrwidgets/color_mix.h"

namespace ravok {
namespace {

constexpr int kHoverGlow = 40;

}  // namespace

UIOnOffSwitch::UIOnOffSwitch(UIContext& context, SwitchableParameter param)
    : UIParameterElement(context, flagPBR | flagAnimated, param.parameter),
      animation_(isOn() ? 1.0F : 0.0F) {}

Click UIOnOffSwitch::onMouseClick(int, int, MouseButton, bool, MouseState state) {
    if (press_) return Click::notTaken;  // another button, while the first is held
    press_.emplace(param());
    // The parameter keeps the value within its range.
    param().setFromGUI(state.altPressed ? param().range().initial : invertParamValue());
    return Click::beginDrag;
}

void UIOnOffSwitch::onMouseEnter() {
    param().beginParamHover();
    setDirtyWhole();
}

void UIOnOffSwitch::onMouseExit() {
    param().endParamHover();
    setDirtyWhole();
}

void UIOnOffSwitch::onAnimate(double dt, double) {
    if (approach(animation_, isOn() ? 1.0F : 0.0F, dt, animationRate)) setDirtyWhole();
}

RGBA8 UIOnOffSwitch::currentColor() const {
    const RGBA8 color = mixColors(offColor, onColor, animation_, MixRounding::truncate);
    return isMouseOver() || isDragged() ? raiseAlpha(color, kHoverGlow) : color;
}

Box UIOnOffSwitch::rockerBox() const {
    const auto w = static_cast<float>(width());
    const auto h = static_cast<float>(height());
    return {truncateToInt(marginX * w + 0.5F), truncateToInt(marginY * h + 0.5F),
            truncateToInt((1 - marginX) * w + 0.5F), truncateToInt((1 - marginY) * h + 0.5F)};
}

void UIOnOffSwitch::onDrawPBR(ImageRef<RGBA8> diffuseMap, ImageRef<L16> depthMap,
                              ImageRef<RGBA8> materialMap, std::span<const Box> dirtyRects) {
    const RGBA8 color = currentColor();
    const Box rocker = rockerBox();
    // Off, the first end is high; on, the second.
    const float a = animation_;
    const auto low = static_cast<float>(depthLow);
    const auto high = static_cast<float>(depthHigh);
    const L16 first{static_cast<uint16_t>(high * (1 - a) + low * a)};
    const L16 second{static_cast<uint16_t>(low * (1 - a) + high * a)};

    for (const Box& rect : dirtyRects) {
        const Box part = rect.intersection(rocker);
        if (drawDiffuse) {
            diffuseMap.crop(part).fillAll(color);
        } else if (drawEmissive) {
            const ImageRef<RGBA8> glow = diffuseMap.crop(part);
            for (int32_t y = 0; y < glow.h; ++y) {
                for (RGBA8& pixel : glow.scanline(y)) pixel.a = color.a;
            }
        }
        if (drawMaterial) materialMap.crop(part).fillAll(material);
        if (!drawDepth) continue;

        const ImageRef<L16> depth = depthMap.crop(rect);
        if (fillDepthBase) depth.fillAll(L16{depthBase});
        const Box slope = rocker.translate(-rect.minX, -rect.minY);
        if (orientation == Orientation::vertical) {
            verticalSlope(depth, slope, first, second);
        } else {
            horizontalSlope(depth, slope, first, second);
        }
    }
}

}  // namespace ravok
