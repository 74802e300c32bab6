#include "ravok/window/x11/x11_surface.h"

#include <X11/XKBlib.h>
#include <X11/cursorfont.h>

#include <array>
#include <utility>

namespace ravok {
namespace {

using XLock = X11Connection::Lock;

constexpr long kEventMask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                            EnterWindowMask | LeaveWindowMask | PointerMotionMask | ExposureMask |
                            StructureNotifyMask;

constexpr int kColorDepth = 24;
constexpr int kBitsPerPixel = 32;

unsigned fontShapeOf(MouseCursor cursor) {
    switch (cursor) {
        case MouseCursor::pointingHand: return XC_hand2;
        case MouseCursor::crosshair: return XC_crosshair;
        case MouseCursor::openHand: return XC_hand1;
        case MouseCursor::resizeVertical: return XC_sb_v_double_arrow;
        case MouseCursor::resizeHorizontal: return XC_sb_h_double_arrow;
        case MouseCursor::resizeDiagonal: return XC_bottom_right_corner;
        default: return XC_arrow;
    }
}

}  // namespace

X11Surface::X11Surface(X11Connection& connection, Window parent, int width, int height)
    : connection_(connection) {
    const XLock lock(connection_);
    if (Display* display = lock.display()) {
        create(display, parent, width, height);
        connection_.listenTo(window_, lock);
    }
}

void X11Surface::create(Display* display, Window parent, int width, int height) {
    // A held key then repeats as presses, with no releases in between.
    XkbSetDetectableAutoRepeat(display, True, nullptr);

    createWindow(display, parent != None ? parent : XDefaultRootWindow(display), width, height);

    Atom wmDeleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window_, &wmDeleteWindow, 1);
    // The screen's default context belongs to the display: unlike one of the window's own, it
    // leaves nothing behind when the server is lost and the display can no longer free it.
    gc_ = XDefaultGC(display, XDefaultScreen(display));
    createBlankCursor(display);
}

X11Surface::~X11Surface() {
    const XLock lock(connection_);
    freeImage();
    Display* display = lock.display();
    if (!display) return;  // The server took every resource with it.
    XFreeCursor(display, blankCursor_);
    XFreePixmap(display, blankPixmap_);
    if (fontCursor_ != None) XFreeCursor(display, fontCursor_);
    XFreeColormap(display, colormap_);
    XDestroyWindow(display, window_);
    XSync(display, False);
}

void X11Surface::createWindow(Display* display, Window parent, int width, int height) {
    const int screen = XDefaultScreen(display);
    visual_ = XDefaultVisual(display, screen);
    colormap_ = XCreateColormap(display, parent, visual_, AllocNone);

    XSetWindowAttributes attributes{};
    attributes.border_pixel = XBlackPixel(display, screen);
    attributes.event_mask = kEventMask;
    attributes.colormap = colormap_;
    window_ =
        XCreateWindow(display, parent, 0, 0, width, height, /*border_width=*/0, kColorDepth,
                      InputOutput, visual_, CWBorderPixel | CWEventMask | CWColormap, &attributes);
}

void X11Surface::createBlankCursor(Display* display) {
    constexpr int kSide = 8;
    constexpr std::array<char, kSide> kEmptyRows{};
    XColor black{};
    blankPixmap_ = XCreateBitmapFromData(display, window_, kEmptyRows.data(), kSide, kSide);
    blankCursor_ = XCreatePixmapCursor(display, blankPixmap_, blankPixmap_, &black, &black, 0, 0);
}

bool X11Surface::exists() const {
    const XLock lock(connection_);
    XWindowAttributes attributes;
    return lock.display() && XGetWindowAttributes(lock.display(), window_, &attributes) != 0;
}

void X11Surface::map() {
    const XLock lock(connection_);
    Display* display = lock.display();
    if (!display) return;
    XMapRaised(display, window_);
    // The host may use the window's id at once, on a connection of its own.
    XSync(display, False);
}

bool X11Surface::resize(int width, int height) {
    const XLock lock(connection_);
    if (!lock.display()) return false;
    XResizeWindow(lock.display(), window_, width, height);
    return true;
}

void X11Surface::setCursor(MouseCursor cursor) {
    const XLock lock(connection_);
    Display* display = lock.display();
    if (!display) return;
    const Cursor previous = std::exchange(fontCursor_, None);
    if (cursor != MouseCursor::invisible) {
        fontCursor_ = XCreateFontCursor(display, fontShapeOf(cursor));
    }
    XDefineCursor(display, window_, fontCursor_ != None ? fontCursor_ : blankCursor_);
    if (previous != None) XFreeCursor(display, previous);
}

void X11Surface::setBuffer(ImageRef<RGBA8> pixels, int width, int height) {
    const XLock lock(connection_);
    freeImage();
    if (!lock.display()) return;
    image_ = XCreateImage(lock.display(), visual_, kColorDepth, ZPixmap, /*offset=*/0,
                          reinterpret_cast<char*>(pixels.pixels), width, height, kBitsPerPixel,
                          static_cast<int>(pixels.pitch));
}

/// Frees the description alone: `XDestroyImage` would free the pixels too.
void X11Surface::freeImage() {
    if (image_) XFree(std::exchange(image_, nullptr));
}

void X11Surface::requestExpose(const Box& area) {
    const XLock lock(connection_);
    if (!lock.display()) return;
    XEvent event{};
    event.xexpose.type = Expose;
    event.xexpose.display = lock.display();
    event.xexpose.window = window_;
    event.xexpose.x = area.minX;
    event.xexpose.y = area.minY;
    event.xexpose.width = area.width();
    event.xexpose.height = area.height();
    XSendEvent(lock.display(), window_, /*propagate=*/False, ExposureMask, &event);
}

void X11Surface::present(const Box& area) {
    const XLock lock(connection_);
    if (!lock.display() || !image_) return;
    XPutImage(lock.display(), window_, gc_, image_, area.minX, area.minY, area.minX, area.minY,
              area.width(), area.height());
}

}  // namespace ravok
