#include "ravok/window/cocoa/custom_view.h"

#include <bit>
#include <utility>

#include "ravok/macos/cocoa/appkit.h"
#include "ravok/window/cocoa/view_methods.h"

namespace ravok {

using namespace macos;

namespace {

constexpr const char* kOwnerVariable = "this";
constexpr double kTickSeconds = 1.0 / 60.0;

}  // namespace

void RavokCustomView::registerSubclass() {
    clazz = objc_allocateClassPair(objc_getClass("NSView"), customClassName.data(), 0);
    addViewMethods(clazz);
    class_addIvar(clazz, kOwnerVariable, sizeof(void*), std::countr_zero(alignof(void*)), "^v");
    objc_registerClassPair(clazz);
}

void RavokCustomView::initialize(CocoaWindow& window, int width, int height) {
    generateNullTerminatedRandomUUID(customClassName, kClassNamePrefix);
    registerSubclass();

    window_ = &window;
    view_ = NSObject::alloc(objc_getClass(customClassName.data()));
    object_setInstanceVariable(view_, kOwnerVariable, this);
    NSView::initWithFrame(view_,
                          {{0, 0}, {static_cast<double>(width), static_cast<double>(height)}});
    startTimer();
}

RavokCustomView::~RavokCustomView() {
    object_setInstanceVariable(view_, kOwnerVariable, nullptr);
    NSTimer::invalidate(timer_);
    removeTrackingArea();
    NSView::removeFromSuperview(view_);
    NSObject::release(view_);
}

RavokCustomView* RavokCustomView::of(id view) {
    void* owner = nullptr;
    object_getInstanceVariable(view, kOwnerVariable, &owner);
    return static_cast<RavokCustomView*>(owner);
}

/// In the common modes it also fires while the host shows a menu or a dialogue.
void RavokCustomView::startTimer() {
    timer_ = NSTimer::timerWithTimeInterval(kTickSeconds, view_, sel_registerName(kTimerSelector),
                                            /*userInfo=*/nullptr, /*repeats=*/true);
    NSRunLoop::addTimer(NSRunLoop::currentRunLoop(), timer_, NSRunLoopCommonModes);
}

void RavokCustomView::replaceTrackingArea() {
    constexpr NSUInteger kOptions =
        NSTrackingArea::kMouseEnteredAndExited | NSTrackingArea::kActiveAlways;
    removeTrackingArea();
    trackingArea_ = NSTrackingArea::initWithRect(NSObject::alloc(objc_getClass("NSTrackingArea")),
                                                 NSView::bounds(view_), kOptions, /*owner=*/view_,
                                                 /*userInfo=*/nullptr);
    NSView::addTrackingArea(view_, trackingArea_);
}

void RavokCustomView::removeTrackingArea() {
    if (!trackingArea_) return;
    NSView::removeTrackingArea(view_, trackingArea_);
    NSObject::release(std::exchange(trackingArea_, nullptr));
}

}  // namespace ravok
