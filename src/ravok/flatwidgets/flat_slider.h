#pragma once

#include "ravok/flatwidgets/filmstrip_control.h"

namespace ravok {

/// A linear control whose value rises upwards or to the right. It takes a click anywhere.
class UIFilmstripSlider : public UIFilmstripControl {
public:
    enum class Orientation { vertical, horizontal };

    UIFilmstripSlider(UIContext& context, FloatParameter& param, ImageRef<const RGBA8> filmstrip,
                      int numFrames, Orientation orientation);

    Click onMouseClick(int x, int y, MouseButton button, bool isDoubleClick,
                       MouseState state) override;
    void onMouseDrag(int x, int y, int dx, int dy, MouseState state) override;

private:
    Orientation orientation_;
};

}  // namespace ravok
