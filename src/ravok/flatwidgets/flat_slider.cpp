#include "ravok/flatwidgets/flat_slider.h"

namespace ravok {

UIFilmstripSlider::UIFilmstripSlider(UIContext& context, FloatParameter& param,
                                     ImageRef<const RGBA8> filmstrip, int numFrames,
                                     Orientation orientation)
    : UIFilmstripControl(context, param, filmstrip, numFrames, kResizeSrgbWithAlpha),
      orientation_(orientation) {}

Click UIFilmstripSlider::onMouseClick(int, int, MouseButton, bool isDoubleClick, MouseState state) {
    resetOnRequest(isDoubleClick, state);
    return Click::beginDrag;
}

void UIFilmstripSlider::onMouseDrag(int x, int y, int dx, int dy, MouseState state) {
    const DragStep step = orientation_ == Orientation::horizontal
                              ? DragStep::along(-x, -dx, width())
                              : DragStep::along(y, dy, height());
    const double current = param().getNormalized();
    const std::optional<double> value = draggedValue(current, step, state);
    if (!value) return;
    if (*value != current) param().setFromGUINormalized(*value);
    setDirtyWhole();
}

}  // namespace ravok
