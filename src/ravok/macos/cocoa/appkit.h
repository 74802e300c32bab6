#pragma once

#include "ravok/macos/cocoa/foundation.h"

// What we use of AppKit. Each namespace holds the messages of the class of its name.

namespace ravok::macos {

inline bool (*NSApplicationLoad)();

inline id kCAContentsFormatRGBA8Uint;

inline constexpr int kCIFormatARGB8 = 23;
inline constexpr int kCIFormatRGBA16 = 27;
inline constexpr int kCIFormatRGBAh = 31;
inline constexpr int kCIFormatRGBAf = 34;

namespace NSView {
inline constexpr Message<id(NSRect)> initWithFrame{"initWithFrame:"};
inline constexpr Message<NSRect()> frame{"frame"};
inline constexpr Message<NSRect()> bounds{"bounds"};
inline constexpr Message<void(NSSize)> setFrameSize{"setFrameSize:"};
inline constexpr Message<NSPoint(NSPoint, id)> convertPoint{"convertPoint:fromView:"};
inline constexpr Message<id()> window{"window"};
inline constexpr Message<void(id)> addSubview{"addSubview:"};
inline constexpr Message<void()> removeFromSuperview{"removeFromSuperview"};
inline constexpr Message<id()> layer{"layer"};
inline constexpr Message<void(bool)> setWantsLayer{"setWantsLayer:"};
inline constexpr Message<void(NSRect)> setNeedsDisplayInRect{"setNeedsDisplayInRect:"};
inline constexpr Message<void(id)> addTrackingArea{"addTrackingArea:"};
inline constexpr Message<void(id)> removeTrackingArea{"removeTrackingArea:"};
inline constexpr Message<void()> updateTrackingAreas{"updateTrackingAreas"};
inline constexpr Message<void()> layout{"layout"};
inline constexpr Message<void()> viewWillDraw{"viewWillDraw"};
inline constexpr Message<void(id)> keyDown{"keyDown:"};
}  // namespace NSView

namespace NSWindow {
inline constexpr Message<bool(id)> makeFirstResponder{"makeFirstResponder:"};
inline constexpr Message<void(bool)> setAcceptsMouseMovedEvents{"setAcceptsMouseMovedEvents:"};
}  // namespace NSWindow

namespace CALayer {
inline constexpr Message<void(id)> setContentsFormat{"setContentsFormat:"};
}  // namespace CALayer

namespace NSEvent {
inline constexpr NSUInteger kLeftButton = 1U << 0;
inline constexpr NSUInteger kRightButton = 1U << 1;
inline constexpr NSUInteger kMiddleButton = 1U << 2;
inline constexpr NSUInteger kShiftFlag = 1U << 17;
inline constexpr NSUInteger kControlFlag = 1U << 18;
inline constexpr NSUInteger kOptionFlag = 1U << 19;

inline constexpr ClassMessage<NSUInteger()> pressedMouseButtons{"NSEvent", "pressedMouseButtons"};
inline constexpr Message<NSUInteger()> modifierFlags{"modifierFlags"};
inline constexpr Message<NSPoint()> locationInWindow{"locationInWindow"};
inline constexpr Message<NSInteger()> buttonNumber{"buttonNumber"};
inline constexpr Message<NSInteger()> clickCount{"clickCount"};
inline constexpr Message<double()> deltaX{"deltaX"};
inline constexpr Message<double()> deltaY{"deltaY"};
inline constexpr Message<uint16_t()> keyCode{"keyCode"};
inline constexpr Message<id()> charactersIgnoringModifiers{"charactersIgnoringModifiers"};
}  // namespace NSEvent

namespace NSTrackingArea {
inline constexpr NSUInteger kMouseEnteredAndExited = 0x01;
inline constexpr NSUInteger kActiveAlways = 0x80;

inline constexpr Message<id(NSRect, NSUInteger, id, id)> initWithRect{
    "initWithRect:options:owner:userInfo:"};
}  // namespace NSTrackingArea

namespace NSCursor {
inline constexpr ClassMessage<id()> arrowCursor{"NSCursor", "arrowCursor"};
inline constexpr ClassMessage<id()> pointingHandCursor{"NSCursor", "pointingHandCursor"};
inline constexpr ClassMessage<id()> crosshairCursor{"NSCursor", "crosshairCursor"};
inline constexpr ClassMessage<id()> openHandCursor{"NSCursor", "openHandCursor"};
inline constexpr ClassMessage<id()> resizeUpDownCursor{"NSCursor", "resizeUpDownCursor"};
inline constexpr ClassMessage<id()> resizeLeftRightCursor{"NSCursor", "resizeLeftRightCursor"};
inline constexpr ClassMessage<void()> hide{"NSCursor", "hide"};
inline constexpr ClassMessage<void()> unhide{"NSCursor", "unhide"};
inline constexpr ClassMessage<void()> pop{"NSCursor", "pop"};
inline constexpr Message<void()> push{"push"};
}  // namespace NSCursor

namespace NSColorSpace {
inline constexpr ClassMessage<id()> sRGBColorSpace{"NSColorSpace", "sRGBColorSpace"};
inline constexpr Message<CGColorSpaceRef()> CGColorSpace{"CGColorSpace"};
}  // namespace NSColorSpace

namespace NSGraphicsContext {
inline constexpr ClassMessage<id()> currentContext{"NSGraphicsContext", "currentContext"};
inline constexpr Message<CGContextRef()> CGContext{"CGContext"};
}  // namespace NSGraphicsContext

}  // namespace ravok::macos
