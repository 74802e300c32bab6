#include "ravok/window/x11/x11_input.h"

#include <X11/X.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <utility>

namespace ravok {

Key convertKeyFromX11(unsigned long keysym) {
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9) keysym = XK_0 + (keysym - XK_KP_0);
    switch (keysym) {
        case XK_space: return Key::space;
        case XK_Up: return Key::upArrow;
        case XK_Down: return Key::downArrow;
        case XK_Left: return Key::leftArrow;
        case XK_Right: return Key::rightArrow;
        case XK_BackSpace: return Key::backspace;
        case XK_Return:
        case XK_KP_Enter: return Key::enter;
        case XK_Escape: return Key::escape;
        case XK_Delete: return Key::forwardDelete;
        // The symbols of digits and letters are their ASCII codes.
        default: return getKeyFromAlphanumeric(static_cast<char32_t>(keysym));
    }
}

std::optional<MouseButton> convertButtonFromX11(unsigned button) {
    switch (button) {
        case Button1: return MouseButton::left;
        case Button2: return MouseButton::middle;
        case Button3: return MouseButton::right;
        default: return std::nullopt;
    }
}

int convertWheelFromX11(unsigned button) {
    switch (button) {
        case Button4: return 1;
        case Button5: return -1;
        default: return 0;
    }
}

MouseState convertStateFromX11(unsigned mask) {
    return {
        .leftButtonDown = (mask & Button1Mask) != 0,
        .rightButtonDown = (mask & Button3Mask) != 0,
        .middleButtonDown = (mask & Button2Mask) != 0,
        .ctrlPressed = (mask & ControlMask) != 0,
        .shiftPressed = (mask & ShiftMask) != 0,
        .altPressed = (mask & Mod1Mask) != 0,
    };
}

bool DoubleClickDetector::registerPress(const Press& press) {
    constexpr std::chrono::milliseconds kMaxDelay{500};
    constexpr int kMaxDistancePixels = 4;

    const std::optional<Press> before = std::exchange(last_, press);
    return before && before->button == press.button && press.time - before->time <= kMaxDelay &&
           std::abs(press.x - before->x) <= kMaxDistancePixels &&
           std::abs(press.y - before->y) <= kMaxDistancePixels;
}

}  // namespace ravok
