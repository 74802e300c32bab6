#pragma once

#include "ravok/macos/cocoa/core_graphics.h"
#include "ravok/macos/cocoa/objc_runtime.h"

// What we use of Foundation. Each namespace holds the messages of the class of its name.

namespace ravok::macos {

using NSInteger = long;
using NSUInteger = unsigned long;
using NSPoint = CGPoint;
using NSSize = CGSize;
using NSRect = CGRect;

inline void (*NSLog)(id format, ...);
inline void* (*NSAllocateMemoryPages)(NSUInteger bytes);
inline void (*NSDeallocateMemoryPages)(void* pages, NSUInteger bytes);

inline id NSRunLoopCommonModes;

namespace NSObject {
inline constexpr Message<id()> alloc{"alloc"};
inline constexpr Message<id()> retain{"retain"};
inline constexpr Message<void()> release{"release"};
}  // namespace NSObject

namespace NSString {
/// The result is autoreleased.
inline constexpr ClassMessage<id(const char16_t*, NSUInteger)> stringWithCharacters{
    "NSString", "stringWithCharacters:length:"};
inline constexpr Message<NSUInteger()> length{"length"};
inline constexpr Message<char16_t(NSUInteger)> characterAtIndex{"characterAtIndex:"};
}  // namespace NSString

namespace NSDate {
inline constexpr ClassMessage<double()> timeIntervalSinceReferenceDate{
    "NSDate", "timeIntervalSinceReferenceDate"};
}  // namespace NSDate

namespace NSTimer {
inline constexpr ClassMessage<id(double, id, SEL, id, bool)> timerWithTimeInterval{
    "NSTimer", "timerWithTimeInterval:target:selector:userInfo:repeats:"};
inline constexpr Message<void()> invalidate{"invalidate"};
}  // namespace NSTimer

namespace NSRunLoop {
inline constexpr ClassMessage<id()> currentRunLoop{"NSRunLoop", "currentRunLoop"};
inline constexpr Message<void(id, id)> addTimer{"addTimer:forMode:"};
}  // namespace NSRunLoop

}  // namespace ravok::macos
