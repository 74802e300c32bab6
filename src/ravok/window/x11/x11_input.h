#pragma once

#include <chrono>
#include <optional>

#include "ravok/window/input.h"

// From X's key symbols, button numbers and state masks to the GUI's terms.

namespace ravok {

Key convertKeyFromX11(unsigned long keysym);

/// Nothing for the wheel, for sideways scrolling and for the back and forward buttons.
std::optional<MouseButton> convertButtonFromX11(unsigned button);

/// 1 for a step up, -1 for a step down, and 0 when `button` is not the wheel.
int convertWheelFromX11(unsigned button);

/// X reports the state just before the event: a press lacks its own button, a release has it.
MouseState convertStateFromX11(unsigned mask);

/// X has no double clicks. Here one is a press of the same button as the press before it, soon
/// after it and in nearly the same place.
class DoubleClickDetector {
public:
    struct Press {
        unsigned button;
        int x;
        int y;
        std::chrono::microseconds time;
    };

    /// True when `press` makes a double click.
    bool registerPress(const Press& press);

private:
    std::optional<Press> last_;
};

}  // namespace ravok
