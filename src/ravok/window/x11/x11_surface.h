#pragma once

#include <X11/Xlib.h>

#include "ravok/window/window.h"
#include "ravok/window/x11/x11_connection.h"

namespace ravok {

/// A child window on the X server, with every X resource that it needs. Each method takes the
/// X lock, so any thread may call it. Once the server is lost, each does nothing.
class X11Surface {
public:
    /// A `parent` of `None` means the root window. The connection gets the window's events.
    X11Surface(X11Connection& connection, Window parent, int width, int height);
    ~X11Surface();
    X11Surface(const X11Surface&) = delete;
    X11Surface& operator=(const X11Surface&) = delete;

    /// Asks the server. False when it refused the window, as it does for a stale parent.
    bool exists() const;

    Window id() const { return window_; }

    void map();
    /// False when the server is lost.
    bool resize(int width, int height);
    void setCursor(MouseCursor cursor);

    /// `pixels` are shown in place, so they must stay valid until the next call.
    void setBuffer(ImageRef<RGBA8> pixels, int width, int height);

    /// Sends the window an expose event for `area`.
    void requestExpose(const Box& area);

    /// Transfers `area` of the buffer to the screen.
    void present(const Box& area);

private:
    void create(Display* display, Window parent, int width, int height);
    void createWindow(Display* display, Window parent, int width, int height);
    void createBlankCursor(Display* display);
    void freeImage();

    X11Connection& connection_;
    Visual* visual_ = nullptr;
    Colormap colormap_ = None;
    Window window_ = None;
    GC gc_ = nullptr;
    XImage* image_ = nullptr;
    Pixmap blankPixmap_ = None;
    Cursor blankCursor_ = None;
    Cursor fontCursor_ = None;
};

}  // namespace ravok
