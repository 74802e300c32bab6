#include "ravok/flatwidgets/flat_knob.h"

namespace ravok {

UIFilmstripKnob::UIFilmstripKnob(UIContext& context, DraggableParameter param,
                                 ImageRef<const RGBA8> filmstrip, int numFrames)
    : UIFilmstripControl(context, param, filmstrip, numFrames, kResizePlainChannels) {}

Click UIFilmstripKnob::onMouseClick(int x, int y, MouseButton, bool isDoubleClick,
                                    MouseState state) {
    if (!KnobCircle(width(), height()).contains(x, y)) return Click::notTaken;
    resetOnRequest(isDoubleClick, state);
    valueWhileDragging_ = static_cast<float>(param().getNormalized());
    return Click::beginDrag;
}

void UIFilmstripKnob::onMouseDrag(int, int y, int, int dy, MouseState state) {
    const std::optional<double> value =
        draggedValue(valueWhileDragging_, DragStep::along(y, dy, height()), state);
    if (!value || *value == valueWhileDragging_) return;
    param().setFromGUINormalized(*value);
    valueWhileDragging_ = static_cast<float>(*value);
}

}  // namespace ravok
