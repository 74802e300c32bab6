#include "ravok/flatwidgets/window_resizer.h"

#include <algorithm>

#include "ravok/gui/context.h"

namespace ravok {
namespace {

/// The triangle below the diagonal is cut into this many bands, and every other one is painted.
constexpr int kBands = 5;

}  // namespace

UIWindowResizer::UIWindowResizer(UIContext& context) : UIElement(context, flagRaw | flagAnimated) {
    UIElement::setCursorWhenMouseOver(MouseCursor::resizeDiagonal);
    UIElement::setCursorWhenDragged(MouseCursor::resizeDiagonal);
}

bool UIWindowResizer::contains(int x, int y) const {
    return context().isUIResizable() && UIElement::contains(x, y);
}

Click UIWindowResizer::onMouseClick(int, int, MouseButton, bool, MouseState) {
    setDirtyWhole();
    wantedSize_ = context().getUISizeInPixelsLogical();
    return Click::beginDrag;
}

void UIWindowResizer::onMouseDrag(int, int, int dx, int dy, MouseState) {
    wantedSize_.width += dx;
    wantedSize_.height += dy;
    const bool granted = context().requestUIResize(context().getUINearestValidSize(wantedSize_));
    if (!granted) refusalSecondsLeft_ = flashSeconds;
}

void UIWindowResizer::onAnimate(double dt, double) {
    if (refusalSecondsLeft_ <= 0) return;
    refusalSecondsLeft_ = std::max(0.0F, refusalSecondsLeft_ - static_cast<float>(dt));
    setDirtyWhole();
}

RGBA8 UIWindowResizer::currentColor() const {
    if (refusalSecondsLeft_ > 0) return refusedColor;
    if (isDragged()) return draggedColor;
    return isMouseOver() ? hoveredColor : idleColor;
}

void UIWindowResizer::onDrawRaw(ImageRef<RGBA8> rawMap, std::span<const Box> dirtyRects) {
    canvas_.draw(rawMap, dirtyRects, [this](Canvas& canvas) {
        canvas.fillStyle(currentColor());
        canvas.beginPath();
        for (int band = 0; band < kBands; band += 2) addStripe(canvas, band);
        canvas.fill();
    });
}

/// A band from the bottom edge to the right edge. Band 0 lies along the diagonal.
void UIWindowResizer::addStripe(Canvas& canvas, int band) const {
    const auto right = static_cast<float>(width());
    const auto bottom = static_cast<float>(height());
    const auto edge = [](int index, float length) {
        return static_cast<float>(index) * length / kBands;
    };
    canvas.moveTo(edge(band, right), bottom);
    canvas.lineTo(right, edge(band, bottom));
    canvas.lineTo(right, edge(band + 1, bottom));
    canvas.lineTo(edge(band + 1, right), bottom);
}

}  // namespace ravok
