#include "ravok/window/cocoa/view_methods.h"

#include "ravok/cpu/fp_control.h"
#include "ravok/macos/cocoa/appkit.h"
#include "ravok/window/cocoa/cocoa_window.h"
#include "ravok/window/cocoa/custom_view.h"

namespace ravok {

using namespace macos;

namespace {

ObjCSuper superOf(const RavokCustomView& self) {
    return {self.view(), objc_getClass("NSView")};
}

void keyDown(RavokCustomView& self, id event) {
    const bool handled = self.window().handleKeyEvent(event, /*released=*/false);
    if (!handled) NSView::keyDown.toSuper(superOf(self), event);
}

void keyUp(RavokCustomView& self, id event) {
    self.window().handleKeyEvent(event, /*released=*/true);
}

/// The middle button shares its selectors with all further buttons, which are ignored.
template <MouseButton Button>
bool isEventOf(id event) {
    constexpr NSInteger kMiddleButtonNumber = 2;
    return Button != MouseButton::middle || NSEvent::buttonNumber(event) == kMiddleButtonNumber;
}

template <MouseButton Button>
void mouseDown(RavokCustomView& self, id event) {
    if (isEventOf<Button>(event))
        self.window().handleMouseClicks(event, Button, /*released=*/false);
}

template <MouseButton Button>
void mouseUp(RavokCustomView& self, id event) {
    if (isEventOf<Button>(event)) self.window().handleMouseClicks(event, Button, /*released=*/true);
}

void mouseMoved(RavokCustomView& self, id event) {
    self.window().handleMouseMove(event);
}

void mouseEntered(RavokCustomView& self, id /*event*/) {
    self.window().handleMouseEntered();
}

void mouseExited(RavokCustomView& self, id /*event*/) {
    self.window().handleMouseExited();
}

void scrollWheel(RavokCustomView& self, id event) {
    self.window().handleMouseWheel(event);
}

void viewDidMoveToWindow(RavokCustomView& self) {
    id hostWindow = NSView::window(self.view());
    if (!hostWindow) return;
    NSWindow::makeFirstResponder(hostWindow, self.view());
    NSWindow::setAcceptsMouseMovedEvents(hostWindow, true);
}

void layout(RavokCustomView& self) {
    self.window().checkSize();
    NSView::layout.toSuper(superOf(self));
}

void updateTrackingAreas(RavokCustomView& self) {
    NSView::updateTrackingAreas.toSuper(superOf(self));
    self.replaceTrackingArea();
}

void viewWillDraw(RavokCustomView& self) {
    if (id layer = self.window().isMacOS11() ? NSView::layer(self.view()) : nullptr) {
        CALayer::setContentsFormat(layer, kCAContentsFormatRGBA8Uint);
    }
    NSView::viewWillDraw.toSuper(superOf(self));
}

void drawRect(RavokCustomView& self, NSRect rect) {
    self.window().drawRect(rect);
}

void onTimer(RavokCustomView& self, id /*timer*/) {
    self.window().onTimer();
}

/// What AppKit calls: runs `Body` in our floating-point mode, unless the window is gone.
template <auto Body, class... Args>
void method(id view, SEL /*selector*/, Args... args) {
    const FloatingPointGuard guard;
    if (RavokCustomView* self = RavokCustomView::of(view)) Body(*self, args...);
}

template <bool Answer, class... Args>
bool answer(id /*view*/, SEL /*selector*/, Args... /*args*/) {
    return Answer;
}

/// How the runtime spells each kind of method. One that is not listed does not compile.
template <class Function>
constexpr auto kTypeEncoding = false;
template <>
constexpr auto kTypeEncoding<void(id, SEL)> = "v@:";
template <>
constexpr auto kTypeEncoding<void(id, SEL, id)> = "v@:@";
template <>
constexpr auto kTypeEncoding<void(id, SEL, NSRect)> = "v@:{_NSRect={_NSPoint=dd}{_NSSize=dd}}";
// On arm64 BOOL is C++'s bool, whose code is "B"; a lone "b" would be a bit field without a width.
template <>
constexpr auto kTypeEncoding<bool(id, SEL)> = "B@:";
template <>
constexpr auto kTypeEncoding<bool(id, SEL, id)> = "B@:@";

}  // namespace

void addViewMethods(Class viewClass) {
    const auto add = [viewClass]<class Function>(const char* selector, Function* function) {
        class_addMethod(viewClass, sel_registerName(selector), reinterpret_cast<IMP>(function),
                        kTypeEncoding<Function>);
    };
    add("keyDown:", &method<keyDown, id>);
    add("keyUp:", &method<keyUp, id>);
    add("mouseDown:", &method<mouseDown<MouseButton::left>, id>);
    add("mouseUp:", &method<mouseUp<MouseButton::left>, id>);
    add("rightMouseDown:", &method<mouseDown<MouseButton::right>, id>);
    add("rightMouseUp:", &method<mouseUp<MouseButton::right>, id>);
    add("otherMouseDown:", &method<mouseDown<MouseButton::middle>, id>);
    add("otherMouseUp:", &method<mouseUp<MouseButton::middle>, id>);
    add("mouseMoved:", &method<mouseMoved, id>);
    add("mouseDragged:", &method<mouseMoved, id>);
    add("rightMouseDragged:", &method<mouseMoved, id>);
    add("otherMouseDragged:", &method<mouseMoved, id>);
    add("acceptsFirstResponder", &answer<true>);
    add("isOpaque", &answer<false>);
    add("acceptsFirstMouse:", &answer<true, id>);
    add("viewDidMoveToWindow", &method<viewDidMoveToWindow>);
    add("layout", &method<layout>);
    add("drawRect:", &method<drawRect, NSRect>);
    add(kTimerSelector, &method<onTimer, id>);
    add("viewWillDraw", &method<viewWillDraw>);
    add("mouseEntered:", &method<mouseEntered, id>);
    add("mouseExited:", &method<mouseExited, id>);
    add("updateTrackingAreas", &method<updateTrackingAreas>);
    add("scrollWheel:", &method<scrollWheel, id>);
}

}  // namespace ravok
