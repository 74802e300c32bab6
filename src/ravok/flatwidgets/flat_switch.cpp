#include "ravok/flatwidgets/flat_switch.h"

#include "ravok/gui/image_blend.h"

namespace ravok {

UIImageSwitch::UIImageSwitch(UIContext& context, BoolParameter& param,
                             ImageRef<const RGBA8> onImage, ImageRef<const RGBA8> offImage)
    : UIParameterElement(context, flagRaw, param),
      onImage_(onImage, kResizeSrgbWithAlpha),
      offImage_(offImage, kResizeSrgbWithAlpha) {}

Click UIImageSwitch::onMouseClick(int, int, MouseButton, bool, MouseState state) {
    if (press_) return Click::notTaken;  // another button, while the first is held
    press_.emplace(param());
    param().setFromGUI(state.altPressed ? param().defaultValue() : !getState());
    return Click::beginDrag;
}

void UIImageSwitch::onMouseEnter() {
    param().beginParamHover();
    setDirtyWhole();
}

void UIImageSwitch::onMouseExit() {
    param().endParamHover();
    setDirtyWhole();
}

void UIImageSwitch::onDrawRaw(ImageRef<RGBA8> rawMap, std::span<const Box> dirtyRects) {
    ScaledImage& picture = getState() ? onImage_ : offImage_;
    blendByAlpha(picture.at(width(), height()), rawMap, dirtyRects);
}

}  // namespace ravok
