#pragma once

#include <cstddef>

#include "ravok/graphics/image.h"
#include "support/macos/toolkit.h"

namespace support {

/// A Mac application on the stand-in: a window with a view for the editor, the run loop, and the
/// user's hands and eyes. Nothing happens by itself, so tests need not wait. One at a time.
class CocoaHost {
public:
    CocoaHost();
    ~CocoaHost();
    CocoaHost(const CocoaHost&) = delete;
    CocoaHost& operator=(const CocoaHost&) = delete;

    mac::View* parentView() const { return parentView_; }

    /// The view that was embedded last.
    mac::View& view() const { return *parentView_->subviews.at(parentView_->subviews.size() - 1); }

    /// Lets time pass and fires every timer once.
    void fireTimers(double seconds = 1.0 / 60.0);
    /// Lays out and draws whatever needs it.
    void updateViews();
    /// One whole turn of the run loop, which also drains the autorelease pool.
    void turnRunLoop();

    /// Asks `view()` to draw `rect`.
    void draw(const mac::Rect& rect);

    /// Sends `view()` an event, whose location is given in that view's coordinates.
    void send(const char* selector, const mac::EventData& event = {});

    /// The point of `view()` at which the GUI sees the mouse on pixel (x, y).
    mac::Point pointOver(int x, int y) const;

    ravok::OwnedImage<ravok::RGBA8> screenshot() const;

    /// The objects made since this host that are still alive once the pool has been drained.
    size_t retainedObjectCount() const;

private:
    mac::Window* window_;
    mac::View* parentView_;
    size_t objectsAtStart_;
};

}  // namespace support
