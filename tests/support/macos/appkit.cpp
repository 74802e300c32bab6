#include <map>
#include <utility>

#include "support/macos/toolkit.h"

namespace support::mac {

Desktop desktop;
Object sRGBColorSpace;
Object graphicsContext;

namespace {

struct Cursor : Object {
    std::string shape;
};

std::map<std::string, Cursor> cursors;

template <class T>
Class& defineToolkitClass(const char* name) {
    Class& defined = defineClass(name, &findClass("NSObject"));
    defined.instantiate = [](Class& isa) -> Object* { return create<T>(isa); };
    return defined;
}

void moveToWindow(View* view, Window* window) {
    if (view->window && view->window->firstResponder == view)
        view->window->firstResponder = nullptr;
    view->window = window;
    send(view, "viewDidMoveToWindow");
}

void defineViewGeometry(Class& view) {
    view.define("initWithFrame:", [](View* self, Selector, Rect frame) {
        self->setFrame(frame);
        return self;
    });
    view.define("setFrameSize:", [](View* self, Selector, Size size) {
        self->setFrame({self->frame.x, self->frame.y, size.width, size.height});
    });
    view.define("frame", [](View* self, Selector) { return self->frame; });
    view.define("bounds", [](View* self, Selector) { return self->bounds(); });
    view.define("convertPoint:fromView:", [](View* self, Selector, Point point, Object* from) {
        require(!from, "only points of the window are modelled");
        const Point origin = self->originInWindow();
        return Point{point.x - origin.x, point.y - origin.y};
    });
    view.define("setNeedsDisplayInRect:",
                [](View* self, Selector, Rect rect) { self->invalidRects.push_back(rect); });
}

/// A view holds its subviews, its layer and its tracking areas.
void defineViewOwnership(Class& view) {
    view.define("window", [](View* self, Selector) { return self->window; });
    view.define("addSubview:", [](View* self, Selector, Object* added) {
        View* subview = self->subviews.emplace_back(&expect<View>(retain(added)));
        subview->superview = self;
        moveToWindow(subview, self->window);
    });
    view.define("removeFromSuperview", [](View* self, Selector) {
        if (!self->superview) return;
        std::erase(std::exchange(self->superview, nullptr)->subviews, self);
        moveToWindow(self, nullptr);
        release(self);
    });
    view.define("layer", [](View* self, Selector) { return self->layer; });
    view.define("setWantsLayer:", [](View* self, Selector, bool wanted) {
        if (wanted && !self->layer) self->layer = create<Layer>(findClass("CALayer"));
    });
    view.define("addTrackingArea:", [](View* self, Selector, Object* area) {
        self->trackingAreas.push_back(&expect<TrackingArea>(retain(area)));
    });
    view.define("removeTrackingArea:", [](View* self, Selector, Object* area) {
        require(std::erase(self->trackingAreas, area) == 1, "the view has no such tracking area");
        release(area);
    });
}

void defineView() {
    Class& view = defineToolkitClass<View>("NSView");
    defineViewGeometry(view);
    defineViewOwnership(view);
    for (const char* hook : {"keyDown:", "keyUp:", "layout", "updateTrackingAreas", "viewWillDraw",
                             "viewDidMoveToWindow"}) {
        view.define(hook, [](View* self, Selector selector) {
            self->inheritedCalls.emplace_back(selector);
        });
    }
}

void defineViewCompanions() {
    Class& window = defineToolkitClass<Window>("NSWindow");
    window.define("makeFirstResponder:", [](Window* self, Selector, Object* responder) {
        if (send<bool>(responder, "acceptsFirstResponder")) self->firstResponder = responder;
        return self->firstResponder == responder;
    });
    window.define("setAcceptsMouseMovedEvents:", [](Window* self, Selector, bool accepts) {
        self->acceptsMouseMovedEvents = accepts;
    });

    Class& layer = defineToolkitClass<Layer>("CALayer");
    layer.define("setContentsFormat:", [](Layer* self, Selector, Object* format) {
        self->contentsFormat = expect<String>(format).text;
    });

    Class& area = defineToolkitClass<TrackingArea>("NSTrackingArea");
    area.define("initWithRect:options:owner:userInfo:",
                [](TrackingArea* self, Selector, Rect rect, unsigned long options, Object* owner,
                   Object* userInfo) {
                    require(!userInfo, "user information is not modelled");
                    self->rect = rect;
                    self->options = options;
                    self->owner = owner;
                    return self;
                });
}

void defineEvent() {
    Class& event = defineToolkitClass<Event>("NSEvent");
    event.isa->define("pressedMouseButtons",
                      [](Class*, Selector) { return desktop.pressedMouseButtons; });
    event.define("locationInWindow", [](Event* self, Selector) { return self->location; });
    event.define("modifierFlags", [](Event* self, Selector) { return self->modifierFlags; });
    event.define("buttonNumber", [](Event* self, Selector) { return self->buttonNumber; });
    event.define("clickCount", [](Event* self, Selector) { return self->clickCount; });
    event.define("deltaX", [](Event* self, Selector) { return self->deltaX; });
    event.define("deltaY", [](Event* self, Selector) { return self->deltaY; });
    event.define("keyCode", [](Event* self, Selector) { return self->keyCode; });
    event.define("charactersIgnoringModifiers",
                 [](Event* self, Selector) { return makeString(self->characters); });
}

void defineCursor() {
    Class& cursor = defineClass("NSCursor", &findClass("NSObject"));
    for (const char* shape : {"arrowCursor", "pointingHandCursor", "crosshairCursor",
                              "openHandCursor", "resizeUpDownCursor", "resizeLeftRightCursor"}) {
        cursors[shape].isa = &cursor;
        cursors[shape].shape = shape;
        cursor.isa->define(shape, [](Class*, Selector selector) { return &cursors.at(selector); });
    }
    cursor.define("push",
                  [](Cursor* self, Selector) { desktop.cursorStack.push_back(self->shape); });
    cursor.isa->define("pop", [](Class*, Selector) {
        if (!desktop.cursorStack.empty()) desktop.cursorStack.pop_back();
    });
    cursor.isa->define("hide", [](Class*, Selector) { ++desktop.cursorHideCount; });
    cursor.isa->define("unhide", [](Class*, Selector) {
        require(desktop.cursorHideCount-- > 0, "an unhide without a hide");
    });
}

/// Each of the two objects also serves as its CoreGraphics counterpart.
void defineDrawing() {
    const auto itself = [](Object* self, Selector) { return self; };

    sRGBColorSpace.isa = &defineClass("NSColorSpace", &findClass("NSObject"));
    sRGBColorSpace.isa->isa->define("sRGBColorSpace",
                                    [](Class*, Selector) { return &sRGBColorSpace; });
    sRGBColorSpace.isa->define("CGColorSpace", itself);

    graphicsContext.isa = &defineClass("NSGraphicsContext", &findClass("NSObject"));
    graphicsContext.isa->isa->define("currentContext", [](Class*, Selector) {
        return desktop.viewBeingDrawn ? &graphicsContext : nullptr;
    });
    graphicsContext.isa->define("CGContext", itself);
}

}  // namespace

void View::dealloc() {
    for (View* subview : std::vector(subviews)) send(subview, "removeFromSuperview");
    for (TrackingArea* area : trackingAreas) release(area);
    if (layer) release(layer);
}

Point View::originInWindow() const {
    const Point base = superview ? superview->originInWindow() : Point{};
    return {base.x + frame.x, base.y + frame.y};
}

void View::setFrame(const Rect& newFrame) {
    frame = newFrame;
    pixels.assign(static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height), {});
    needsLayout = true;
    invalidRects = {bounds()};
}

void defineSystemClasses() {
    defineFoundation();
    defineView();
    defineViewCompanions();
    defineEvent();
    defineCursor();
    defineDrawing();
}

extern "C" bool NSApplicationLoad() {
    return true;
}

}  // namespace support::mac
