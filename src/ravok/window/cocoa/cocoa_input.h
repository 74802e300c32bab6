#pragma once

#include "ravok/macos/cocoa/objc_runtime.h"
#include "ravok/window/input.h"

// From an `NSEvent` to the GUI's terms.

namespace ravok {

Key convertKeyFromCocoa(macos::id event);

/// The event's modifiers, with the buttons that are down at this moment.
MouseState convertStateFromCocoa(macos::id event);

}  // namespace ravok
