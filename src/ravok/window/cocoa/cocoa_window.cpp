#include "ravok/window/cocoa/cocoa_window.h"

#include <climits>
#include <utility>

#include "ravok/core/fatal.h"
#include "ravok/core/macos_version.h"
#include "ravok/macos/cocoa/appkit.h"
#include "ravok/macos/cocoa/cocoa_loader.h"
#include "ravok/window/cocoa/cocoa_input.h"
#include "ravok/window/window_systems.h"

namespace ravok {

using namespace macos;

namespace {

constexpr double kMillisecondsPerSecond = 1000;
constexpr double kSecondsPerMillisecond = 0.001;

/// Origin and size are each truncated.
Box toBox(const NSRect& rect) {
    return Box::rectangle(static_cast<int>(rect.origin.x), static_cast<int>(rect.origin.y),
                          static_cast<int>(rect.size.width), static_cast<int>(rect.size.height));
}

NSRect toRect(const Box& box) {
    return {{static_cast<double>(box.minX), static_cast<double>(box.minY)},
            {static_cast<double>(box.width()), static_cast<double>(box.height())}};
}

/// Between window pixels, where y points down, and view coordinates, where it points up.
Box flip(const Box& box, int height) {
    return {box.minX, height - box.maxY, box.maxX, height - box.minY};
}

/// NaN gives 0.
int signOf(double value) {
    return (value > 0 ? 1 : 0) - (value < 0 ? 1 : 0);
}

}  // namespace

Owned<IWindow> createCocoaWindow(void* parentView, IWindowListener& listener, int width,
                                 int height) {
    return mallocNew<CocoaWindow>(parentView, listener, width, height);
}

CocoaWindow::CocoaWindow(void* parentView, IWindowListener& listener, int width, int height)
    : listener_(listener) {
    acquireCocoaFunctions();
    acquireCoreGraphicsFunctions();
    NSApplicationLoad();

    colorSpace_ = NSColorSpace::CGColorSpace(NSColorSpace::sRGBColorSpace());
    creationTimeMs_ = lastTimeMs_ = CocoaWindow::getTimeMs();
    isMacOS11_ = getMacOSVersion().major == 11;

    customView_.initialize(*this, width, height);
    if (isMacOS11_) NSView::setWantsLayer(customView_.view(), true);
    if (parentView) NSView::addSubview(static_cast<id>(parentView), customView_.view());
    checkSize();
}

void CocoaWindow::waitEventAndDispatch() {
    fatal("an embedded view has no event loop");
}

uint32_t CocoaWindow::getTimeMs() const {
    const double milliseconds = NSDate::timeIntervalSinceReferenceDate() * kMillisecondsPerSecond;
    return static_cast<uint32_t>(static_cast<int64_t>(milliseconds));
}

bool CocoaWindow::requestResize(int width, int height, bool /*alsoResizeParent*/) {
    NSView::setFrameSize(customView_.view(), toRect({0, 0, width, height}).size);
    return true;
}

void CocoaWindow::checkSize() {
    const Box frame = toBox(NSView::frame(customView_.view()));
    if (frame.width() == width_ && frame.height() == height_) return;
    width_ = frame.width();
    height_ = frame.height();
    windowBuffer_ = listener_.onResized(width_, height_);
}

void CocoaWindow::onTimer() {
    // Unsigned differences stay right when the clock wraps.
    const uint32_t now = getTimeMs();
    const uint32_t dt = now - std::exchange(lastTimeMs_, now);
    const uint32_t time = now - creationTimeMs_;
    listener_.onAnimate(dt * kSecondsPerMillisecond, time * kSecondsPerMillisecond);

    recomputeDirtyAreas();
    const Box dirty = listener_.getDirtyRectangle();
    if (dirty.empty()) return;
    const int viewHeight = toBox(NSView::bounds(customView_.view())).height();
    NSView::setNeedsDisplayInRect(customView_.view(), toRect(flip(dirty, viewHeight)));
}

void CocoaWindow::recomputeDirtyAreas() {
    listener_.recomputeDirtyAreas();
    dirtyAreasNotYetComputed_ = false;
}

void CocoaWindow::drawRect(NSRect rect) {
    id graphicsContext = NSGraphicsContext::currentContext();
    if (dirtyAreasNotYetComputed_) recomputeDirtyAreas();
    listener_.onDraw(WindowPixelFormat::ARGB8);
    CGContextRef context = NSGraphicsContext::CGContext(graphicsContext);

    const Box area = toBox(rect).intersection({0, 0, width_, height_});
    if (!area.empty()) present(context, area);
}

/// `area` is in view coordinates. The image reads the window buffer in place.
void CocoaWindow::present(CGContextRef context, const Box& area) const {
    const ImageRef<RGBA8> pixels = windowBuffer_.crop(flip(area, height_));
    // In whole rows, so the data may reach into the buffer's spare row.
    const auto dataBytes = static_cast<size_t>(pixels.pitch * pixels.h);

    CGDataProviderRef provider = CGDataProviderCreateWithData(/*info=*/nullptr, pixels.pixels,
                                                              dataBytes, /*releaseData=*/nullptr);
    CGImageRef image =
        CGImageCreate(pixels.w, pixels.h, CHAR_BIT, CHAR_BIT * sizeof(RGBA8), pixels.pitch,
                      colorSpace_, kCGImageAlphaNoneSkipFirst, provider, /*decode=*/nullptr,
                      /*shouldInterpolate=*/true, kCGRenderingIntentDefault);
    CGDataProviderRelease(provider);
    CGContextDrawImage(context, toRect(area), image);
    CGImageRelease(image);
}

CocoaWindow::Position CocoaWindow::positionOf(id event) const {
    // The pixel that counts lies a little above and to the left of the reported point.
    constexpr Position kHotSpotOffset{2, 3};
    const NSPoint point = NSView::convertPoint(customView_.view(), NSEvent::locationInWindow(event),
                                               /*fromView=*/nullptr);
    return {static_cast<int>(point.x) - kHotSpotOffset.x,
            height_ - static_cast<int>(point.y) - kHotSpotOffset.y};
}

void CocoaWindow::handleMouseClicks(id event, MouseButton button, bool released) {
    const auto [x, y] = positionOf(event);
    const MouseState state = convertStateFromCocoa(event);
    if (released) {
        listener_.onMouseRelease(x, y, button, state);
    } else {
        lastMouse_.reset();
        listener_.onMouseClick(x, y, button, NSEvent::clickCount(event) > 1, state);
    }
}

void CocoaWindow::handleMouseMove(id event) {
    const Position now = positionOf(event);
    const Position before = std::exchange(lastMouse_, now).value_or(now);
    listener_.onMouseMove(now.x, now.y, now.x - before.x, now.y - before.y,
                          convertStateFromCocoa(event));
    cursor_.setMouseCursor(listener_.getMouseCursor());
}

void CocoaWindow::handleMouseWheel(id event) {
    const int wheelX = signOf(NSEvent::deltaX(event));
    const int wheelY = signOf(NSEvent::deltaY(event));
    if (wheelX == 0 && wheelY == 0) return;
    const auto [x, y] = positionOf(event);
    listener_.onMouseWheel(x, y, wheelX, wheelY, convertStateFromCocoa(event));
}

void CocoaWindow::handleMouseEntered() {
    cursor_.forgetCurrent();
    cursor_.setMouseCursor(listener_.getMouseCursor());
}

bool CocoaWindow::handleKeyEvent(id event, bool released) {
    const Key key = convertKeyFromCocoa(event);
    return released ? listener_.onKeyUp(key) : listener_.onKeyDown(key);
}

}  // namespace ravok
