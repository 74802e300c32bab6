#pragma once

#include <cstdint>

#include "ravok/core/memory.h"
#include "ravok/graphics/image_ref.h"
#include "ravok/math/box.h"
#include "ravok/window/input.h"

namespace ravok {

/// The order of a pixel's bytes in the window buffer.
enum class WindowPixelFormat { BGRA8, ARGB8, RGBA8 };

enum class WindowUsage {
    embeddedInHost,  ///< inside a parent that the host provides
    hostWindow,      ///< a top-level window of the program's own
};

/// The platform's window as the GUI sees it. No listener call follows its destruction.
class IWindow {
public:
    virtual ~IWindow() = default;

    /// Waits for the window's next event and handles it. An embedded window needs no such call.
    virtual void waitEventAndDispatch() = 0;

    /// True once the system has destroyed the window.
    virtual bool terminated() const = 0;

    /// A clock that wraps every 2^32 milliseconds.
    virtual uint32_t getTimeMs() const = 0;

    /// What the host embeds: an X window id or an `NSView`.
    virtual void* systemHandle() const = 0;

    /// Resizes the native window, never its parent, whatever `alsoResizeParent` says. The new
    /// size reaches the listener later, through `onResized`.
    virtual bool requestResize(int width, int height, bool alsoResizeParent) = 0;
};

/// The GUI as the platform's window sees it. Coordinates are window pixels from the top left, and
/// a result of true means that the event was handled.
///
/// A window may call from several threads, in two groups. `recomputeDirtyAreas` and
/// `getDirtyRectangle` may overlap input, animation and the cursor query; within a group calls
/// never overlap, and `onDraw` and `onResized` overlap nothing.
class IWindowListener {
public:
    virtual ~IWindowListener() = default;

    virtual bool onMouseClick(int x, int y, MouseButton button, bool isDoubleClick,
                              MouseState state) = 0;
    virtual bool onMouseRelease(int x, int y, MouseButton button, MouseState state) = 0;
    virtual bool onMouseWheel(int x, int y, int wheelDeltaX, int wheelDeltaY, MouseState state) = 0;
    virtual void onMouseMove(int x, int y, int dx, int dy, MouseState state) = 0;
    virtual bool onKeyDown(Key key) = 0;
    virtual bool onKeyUp(Key key) = 0;

    /// Renders what is dirty into the window buffer, which is about to be shown. It may come
    /// several times after one `recomputeDirtyAreas`, as when the window is uncovered.
    virtual void onDraw(WindowPixelFormat format) = 0;

    /// Returns the window buffer: `width` x `height` pixels with a spare row after them, which stay
    /// valid until the next call or the window's end. The first call comes during its creation.
    virtual ImageRef<RGBA8> onResized(int width, int height) = 0;

    /// Brings the set of areas to update up to date.
    virtual void recomputeDirtyAreas() = 0;

    /// The bounding box of the areas to update; empty when nothing is dirty.
    virtual Box getDirtyRectangle() = 0;

    /// The system took the mouse away during a drag.
    virtual void onMouseCaptureCancelled() = 0;
    virtual void onMouseExitedWindow() = 0;

    /// In seconds: `dt` since the previous tick, `time` since the window was created.
    virtual void onAnimate(double dt, double time) = 0;

    virtual MouseCursor getMouseCursor() = 0;
};

/// Opens this platform's kind of window in `parent`: an X11 window on Linux, a Cocoa view on
/// macOS. The listener must outlive it. Null when it cannot be created.
Owned<IWindow> createWindow(WindowUsage usage, void* parent, IWindowListener& listener, int width,
                            int height);

}  // namespace ravok
