#pragma once

#include "ravok/flatwidgets/filmstrip_control.h"

namespace ravok {

/// A rotary control that is turned by dragging up and down. Only its inscribed circle takes clicks.
class UIFilmstripKnob : public UIFilmstripControl {
public:
    UIFilmstripKnob(UIContext& context, DraggableParameter param, ImageRef<const RGBA8> filmstrip,
                    int numFrames);

    Click onMouseClick(int x, int y, MouseButton button, bool isDoubleClick,
                       MouseState state) override;
    void onMouseDrag(int x, int y, int dx, int dy, MouseState state) override;

private:
    /// Kept apart from the parameter's value, so that a slow drag adds up to an integer's step.
    float valueWhileDragging_ = 0;
};

}  // namespace ravok
