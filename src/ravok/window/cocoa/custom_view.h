#pragma once

#include <array>
#include <string_view>

#include "ravok/core/uuid.h"
#include "ravok/macos/cocoa/objc_runtime.h"

namespace ravok {

class CocoaWindow;

/// Owns the `NSView` that shows a `CocoaWindow`, with its timer and tracking area. The view's class
/// is made at run time, and its methods find their way back here through an instance variable.
///
/// Class names are process-wide, and a class outlives the binary that registered it. So every view
/// gets a class of its own under a random name, and never meets the code of another plug-in.
class RavokCustomView {
public:
    RavokCustomView() = default;
    /// Whoever still holds the view afterwards finds that it ignores every message.
    ~RavokCustomView();
    RavokCustomView(const RavokCustomView&) = delete;
    RavokCustomView& operator=(const RavokCustomView&) = delete;

    /// Makes the class and the view, and starts the timer on this thread's run loop. Call it once.
    void initialize(CocoaWindow& window, int width, int height);

    /// The owner of `view`, or null once that is destroyed.
    static RavokCustomView* of(macos::id view);

    macos::id view() const { return view_; }
    CocoaWindow& window() const { return *window_; }

    /// Leaves the view with one tracking area, over its present bounds.
    void replaceTrackingArea();

private:
    static constexpr std::string_view kClassNamePrefix = "RavokCustomView_";

    static void registerSubclass();
    void startTimer();
    void removeTrackingArea();

    // Of the class that was registered last.
    static inline std::array<char, kClassNamePrefix.size() + kUUIDTextLength + 1> customClassName;
    static inline macos::Class clazz;

    macos::id view_ = nullptr;
    CocoaWindow* window_ = nullptr;
    macos::id timer_ = nullptr;  ///< kept alive by the run loop
    macos::id trackingArea_ = nullptr;
};

}  // namespace ravok
