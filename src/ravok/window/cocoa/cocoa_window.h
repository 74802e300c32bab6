#pragma once

#include <optional>

#include "ravok/macos/cocoa/foundation.h"
#include "ravok/window/cocoa/cocoa_cursor.h"
#include "ravok/window/cocoa/custom_view.h"
#include "ravok/window/window.h"

namespace ravok {

/// A view inside the host's `NSView`, at one pixel to the point. A 60 Hz timer animates and
/// invalidates what is dirty, and AppKit then asks for the drawing. It has no thread and no lock:
/// everything happens on the host's user-interface thread.
class CocoaWindow final : public IWindow {
public:
    CocoaWindow(void* parentView, IWindowListener& listener, int width, int height);
    ~CocoaWindow() override { isTerminated_ = true; }

    /// Stops the process: the run loop is the host's.
    void waitEventAndDispatch() override;
    bool terminated() const override { return isTerminated_; }
    uint32_t getTimeMs() const override;
    void* systemHandle() const override { return customView_.view(); }
    bool requestResize(int width, int height, bool alsoResizeParent) override;

    // For the view's methods.
    bool isMacOS11() const { return isMacOS11_; }
    void checkSize();
    void onTimer();
    void drawRect(macos::NSRect rect);
    void handleMouseClicks(macos::id event, MouseButton button, bool released);
    void handleMouseMove(macos::id event);
    void handleMouseWheel(macos::id event);
    void handleMouseEntered();
    void handleMouseExited() { listener_.onMouseExitedWindow(); }
    bool handleKeyEvent(macos::id event, bool released);

private:
    struct Position {
        int x;
        int y;
    };

    Position positionOf(macos::id event) const;
    void recomputeDirtyAreas();
    void present(macos::CGContextRef context, const Box& area) const;

    IWindowListener& listener_;
    macos::CGColorSpaceRef colorSpace_ = nullptr;  ///< the system's sRGB; not retained
    bool isMacOS11_ = false;
    bool isTerminated_ = false;

    // What the listener last heard and answered.
    int width_ = 0;
    int height_ = 0;
    ImageRef<RGBA8> windowBuffer_;
    bool dirtyAreasNotYetComputed_ = true;

    uint32_t creationTimeMs_ = 0;
    uint32_t lastTimeMs_ = 0;

    std::optional<Position> lastMouse_;  ///< nothing before the first move after a press
    CocoaCursor cursor_;
    RavokCustomView customView_;  ///< last, so that the view falls silent first
};

}  // namespace ravok
