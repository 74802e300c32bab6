#include "ravok/pbrwidgets/slider.h"

#include <algorithm>
#include <cmath>

#include "ravok/graphics/draw.h"
#include "ravok/graphics/rounding.h"
#include "ravok/pbrwidgets/approach.h"

namespace ravok {
namespace {

constexpr int kHoverGlow = 50;  ///< added to the handle's alpha under the mouse

// The heights of the handle's profiles, from its top edge down.
constexpr uint16_t kRidgeLow = 15000;
constexpr uint16_t kRidgeHigh = 65535;
constexpr uint16_t kRidgeMiddle = 51400;
constexpr uint16_t kSlopeLow = 20000;
constexpr uint16_t kSlopeHigh = 50000;

/// Halves away from zero only for positive values, as the layout wants.
int32_t roundToInt(float value) {
    return truncateToInt(value + 0.5F);
}

template <class Pixel>
void fill(ImageRef<Pixel> image, const Box& area, Pixel color) {
    image.crop(area.intersection(image.bounds())).fillAll(color);
}

}  // namespace

/// Where the parts of the slider lie, in pixels of the element.
struct UISlider::Layout {
    int32_t width;
    int32_t height;
    float value;
    int32_t trailX;
    int32_t trailWidth;
    int32_t margin;  ///< between the element's ends and the groove's
    Box handle;
};

UISlider::UISlider(UIContext& context, DraggableParameter param)
    : UIDragControl(context, flagPBR | flagAnimated, param) {
    sensitivity = 1;
}

Click UISlider::onMouseClick(int, int, MouseButton, bool isDoubleClick, MouseState state) {
    resetOnRequest(isDoubleClick, state);
    return Click::beginDrag;
}

void UISlider::onMouseEnter() {
    UIDragControl::onMouseEnter();
    setDirtyWhole();
}

void UISlider::onMouseExit() {
    UIDragControl::onMouseExit();
    setDirtyWhole();
}

void UISlider::onStopDrag() {
    UIDragControl::onStopDrag();
    dragDebt_ = 0;
}

void UISlider::onMouseDrag(int, int y, int, int dy, MouseState state) {
    const double base = dragDebt_ + param().getNormalized();
    const std::optional<double> value = draggedValue(base, DragStep::along(y, dy, height()), state);
    if (!value || *value == base) return;
    param().setFromGUINormalized(*value);
    // Only a whole number's rounding leaves a remainder.
    if (param().isDiscrete()) dragDebt_ = *value - param().getNormalized();
}

void UISlider::onAnimate(double dt, double) {
    if (approach(pushed_, isDragged() ? 1.0F : 0.0F, dt, animationRate)) setDirtyWhole();
}

void UISlider::onDrawBufferedPBR(ImageRef<RGBA8> diffuse, ImageRef<L16> depth,
                                 ImageRef<RGBA8> material, ImageRef<L8> diffuseOpacity,
                                 ImageRef<L8> depthOpacity, ImageRef<L8> materialOpacity) {
    const auto w = static_cast<float>(width());
    const auto h = static_cast<float>(height());
    const double normalized = param().getNormalized();
    const float v =
        std::isnan(normalized) ? 0.0F : std::clamp(static_cast<float>(normalized), 0.0F, 1.0F);

    const int32_t trailWidth = roundToInt(trail.widthRatio * w);
    const int32_t restingHeight = roundToInt(handle.heightRatio * h);
    const int32_t handleHeight =
        roundToInt(handle.heightRatio * h * (1 - handle.pushedHeightShrink * pushed_));
    const int32_t handleWidth =
        roundToInt(handle.widthRatio * w * (1 - handle.pushedWidthShrink * pushed_));
    const int32_t handleLeft = roundToInt((w - static_cast<float>(handleWidth)) * 0.5F);
    const int32_t handleTop = roundToInt((h - static_cast<float>(handleHeight)) * (1 - v));
    const Layout layout{
        .width = width(),
        .height = height(),
        .value = v,
        .trailX = roundToInt((w - static_cast<float>(trailWidth)) * 0.5F),
        .trailWidth = trailWidth,
        .margin = std::max(0, roundToInt(static_cast<float>(restingHeight - trailWidth) * 0.5F)),
        .handle = Box::rectangle(handleLeft, handleTop, handleWidth, handleHeight),
    };

    drawTrail(diffuse, depth, diffuseOpacity, depthOpacity, layout);
    drawHandle(diffuse, depth, material, layout);
    for (const ImageRef<L8> opacity : {diffuseOpacity, depthOpacity, materialOpacity}) {
        fill(opacity, layout.handle, L8{UINT8_MAX});
    }
}

void UISlider::drawTrail(ImageRef<RGBA8> diffuse, ImageRef<L16> depth, ImageRef<L8> diffuseOpacity,
                         ImageRef<L8> depthOpacity, const Layout& layout) const {
    const int32_t left = layout.trailX;
    const int32_t right = layout.trailX + layout.trailWidth;
    const Box groove{left, layout.margin, right, layout.height - layout.margin};
    fill(depth, groove, L16{trail.depth});
    fill(diffuseOpacity, groove, L8{UINT8_MAX});
    fill(depthOpacity, groove, L8{UINT8_MAX});

    // The rows of the unlit trail, and the row of a value on it. A trail that follows the handle
    // runs from the handle's middle at the top to its middle at the bottom, with two pixels more.
    const int32_t half = layout.handle.height() / 2;
    const bool follows = handle.followsTravel;
    const int32_t unlitTop =
        follows ? truncateToInt(static_cast<float>(half) - 1.5F) : layout.margin;
    const int32_t unlitBottom = follows
                                    ? truncateToInt(static_cast<float>(layout.height - half) + 2.5F)
                                    : layout.height - layout.margin;
    const auto rowOf = [&](float value) {
        if (follows) {
            const auto travel = static_cast<float>(layout.height - layout.handle.height() + 4);
            return truncateToInt(static_cast<float>(half) + travel * (1 - value) - 1.5F);
        }
        const auto span = static_cast<float>(layout.height - 2 * layout.margin);
        return roundToInt(static_cast<float>(layout.height - layout.margin) -
                          span * std::clamp(value, 0.0F, 1.0F));
    };
    const int32_t valueRow = rowOf(layout.value);
    const int32_t baseRow = rowOf(trail.base);
    RGBA8 lit = trail.base <= layout.value ? trail.litAbove : trail.litBelow;
    if (isDragged()) lit = raiseAlpha(lit, lit.a / 2);
    fill(diffuse, Box{left, unlitTop, right, unlitBottom}, trail.unlit);
    fill(diffuse, Box{left, std::min(valueRow, baseRow), right, std::max(valueRow, baseRow)}, lit);
}

void UISlider::drawHandle(ImageRef<RGBA8> diffuse, ImageRef<L16> depth, ImageRef<RGBA8> material,
                          const Layout& layout) const {
    const Box& box = layout.handle;
    fill(diffuse, box, handleColor());
    fill(material, box, handle.material);

    const int32_t t = box.minY;
    const int32_t h = box.height();
    const int32_t q1 = (h + 4 * t + 2) / 4;
    const int32_t mid = (h + 2 * t) / 2;
    const int32_t q3 = (4 * t + 3 * h + 2) / 4;
    const auto slope = [&](int32_t from, int32_t to, uint16_t top, uint16_t bottom) {
        verticalSlope(depth, Box{box.minX, from, box.maxX, to}, L16{top}, L16{bottom});
    };
    switch (handle.style) {
        case HandleStyle::ridged:
            slope(t, q1, kRidgeLow, kRidgeHigh);
            slope(q1, mid, kRidgeHigh, kRidgeMiddle);
            slope(mid, q3, kRidgeMiddle, kRidgeHigh);
            slope(q3, t + h, kRidgeHigh, kRidgeLow);
            break;
        case HandleStyle::raised:
            slope(t, mid, kSlopeLow, kSlopeHigh);
            slope(mid, t + h, kSlopeHigh, kSlopeLow);
            break;
        case HandleStyle::sunken:
            slope(t, mid, kSlopeHigh, kSlopeLow);
            slope(mid, t + h, kSlopeLow, kSlopeHigh);
            break;
        case HandleStyle::flat: fill(depth, box, L16{kSlopeHigh}); break;
    }
}

RGBA8 UISlider::handleColor() const {
    if (handle.followsTravel) {
        return isMouseOver() && !isDragged() ? raiseAlpha(handle.color, kHoverGlow) : handle.color;
    }
    if (isDragged()) return handle.colorDragged;
    return isMouseOver() ? handle.colorHovered : handle.color;
}

}  // namespace ravok
