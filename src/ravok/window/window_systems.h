#pragma once

#include "ravok/window/window.h"
#include "ravok/window/x11/pause_probe.h"

// The two ends of `createWindow`, declared apart from their classes: a build for macOS has no Xlib.

namespace ravok {

/// `parentWindow` is an X window id, or null for the root window. The result is null when there
/// is no display or the server refuses the window; the listener has heard nothing then.
Owned<IWindow> createX11Window(void* parentWindow, IWindowListener& listener, int width, int height,
                               X11PauseProbe* probe = nullptr);

/// `parentView` is an `NSView`, or null for a view that the caller embeds itself.
Owned<IWindow> createCocoaWindow(void* parentView, IWindowListener& listener, int width,
                                 int height);

}  // namespace ravok
