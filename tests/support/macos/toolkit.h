#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ravok/graphics/color.h"
#include "support/macos/runtime.h"

// A model of Foundation, AppKit and CoreGraphics, whose state is open for the tests to inspect.

namespace support::mac {

struct Point {
    double x = 0;
    double y = 0;
};

struct Size {
    double width = 0;
    double height = 0;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    friend bool operator==(const Rect&, const Rect&) = default;
};

struct String : Object {
    std::u16string text;
};

struct Timer : Object {
    double interval = 0;
    Object* target = nullptr;
    Selector selector = nullptr;
};

struct Layer : Object {
    std::u16string contentsFormat;
};

struct TrackingArea : Object {
    Rect rect;
    unsigned long options = 0;
    Object* owner = nullptr;
};

struct Window : Object {
    Object* firstResponder = nullptr;
    bool acceptsMouseMovedEvents = false;
};

struct View : Object {
    void dealloc() override;
    Rect bounds() const { return {0, 0, frame.width, frame.height}; }
    Point originInWindow() const;
    /// Takes a new frame, which loses the pixels and calls for a layout and a whole redraw.
    void setFrame(const Rect& newFrame);

    Rect frame;
    Window* window = nullptr;
    View* superview = nullptr;
    std::vector<View*> subviews;
    std::vector<TrackingArea*> trackingAreas;
    Layer* layer = nullptr;

    bool needsLayout = false;
    std::vector<Rect> invalidRects;
    std::vector<ravok::RGBA8> pixels;  ///< what is on screen; the top row comes first

    /// The selectors that reached NSView's own implementation.
    std::vector<std::string> inheritedCalls;
};

struct EventData {
    Point location = {};  ///< in the window
    unsigned long modifierFlags = 0;
    long buttonNumber = 0;
    long clickCount = 1;
    double deltaX = 0;
    double deltaY = 0;
    uint16_t keyCode = 0;
    std::u16string characters = {};
};

struct Event : Object, EventData {};

/// What belongs to the whole application.
struct Desktop {
    double secondsSince2001 = 8e8;
    unsigned long pressedMouseButtons = 0;
    std::vector<std::string> cursorStack;
    int cursorHideCount = 0;
    std::vector<Timer*> timers;
    View* viewBeingDrawn = nullptr;
    std::optional<Rect> lastImageRect;
};

extern Desktop desktop;

/// The system's own objects, which `liveObjectCount` leaves out.
extern Object sRGBColorSpace;
extern Object graphicsContext;

void defineFoundation();

/// Autoreleased.
Object* makeString(std::u16string text);

}  // namespace support::mac
