#pragma once

#include "ravok/macos/cocoa/objc_runtime.h"

namespace ravok {

inline constexpr const char* kTimerSelector = "onTimer:";

/// Gives a new subclass of `NSView` the methods that pass AppKit's calls on to a `CocoaWindow`.
void addViewMethods(macos::Class viewClass);

}  // namespace ravok
