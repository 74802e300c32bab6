#include "support/macos/cocoa_host.h"

#include <algorithm>
#include <utility>

#include "ravok/macos/cocoa/cocoa_loader.h"

namespace support {
namespace {

void drawView(mac::View* view, const mac::Rect& rect) {
    mac::send(view, "viewWillDraw");
    mac::desktop.viewBeingDrawn = view;
    mac::send(view, "drawRect:", rect);
    mac::desktop.viewBeingDrawn = nullptr;
}

}  // namespace

CocoaHost::CocoaHost() {
    mac::desktop = {};
    window_ = mac::create<mac::Window>(mac::findClass("NSWindow"));
    parentView_ = mac::create<mac::View>(mac::findClass("NSView"));
    parentView_->window = window_;
    parentView_->frame = {40, 30, 2000, 2000};

    // The loader keeps two strings for good, which are no window's leak.
    ravok::macos::acquireCocoaFunctions();
    mac::drainAutoreleasePool();
    objectsAtStart_ = mac::liveObjectCount();
}

CocoaHost::~CocoaHost() {
    mac::release(parentView_);
    mac::release(window_);
}

void CocoaHost::fireTimers(double seconds) {
    mac::desktop.secondsSince2001 += seconds;
    for (mac::Timer* timer : std::vector(mac::desktop.timers)) {
        mac::send(timer->target, timer->selector, timer);
    }
}

void CocoaHost::updateViews() {
    for (mac::View* view : parentView_->subviews) {
        if (std::exchange(view->needsLayout, false)) {
            mac::send(view, "layout");
            mac::send(view, "updateTrackingAreas");
        }
        for (const mac::Rect& rect : std::exchange(view->invalidRects, {})) drawView(view, rect);
    }
}

void CocoaHost::turnRunLoop() {
    fireTimers();
    updateViews();
    mac::drainAutoreleasePool();
}

void CocoaHost::draw(const mac::Rect& rect) {
    drawView(&view(), rect);
}

void CocoaHost::send(const char* selector, const mac::EventData& event) {
    auto* object = mac::create<mac::Event>(mac::findClass("NSEvent"));
    static_cast<mac::EventData&>(*object) = event;
    object->location.x += view().originInWindow().x;
    object->location.y += view().originInWindow().y;
    mac::send(&view(), selector, mac::autorelease(object));
    mac::drainAutoreleasePool();
}

mac::Point CocoaHost::pointOver(int x, int y) const {
    return {x + 2.0, view().frame.height - y - 3.0};
}

ravok::OwnedImage<ravok::RGBA8> CocoaHost::screenshot() const {
    ravok::OwnedImage<ravok::RGBA8> picture(static_cast<int>(view().frame.width),
                                            static_cast<int>(view().frame.height));
    for (int y = 0; y < picture.height(); ++y) {
        std::copy_n(&view().pixels[y * picture.width()], picture.width(),
                    picture.scanline(y).begin());
    }
    return picture;
}

size_t CocoaHost::retainedObjectCount() const {
    mac::drainAutoreleasePool();
    return mac::liveObjectCount() - objectsAtStart_;
}

}  // namespace support
