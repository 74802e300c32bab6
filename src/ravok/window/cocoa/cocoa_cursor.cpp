#include "ravok/window/cocoa/cocoa_cursor.h"

#include <utility>

#include "ravok/macos/cocoa/appkit.h"

namespace ravok {

using namespace macos;

namespace {

id shapeOf(MouseCursor cursor) {
    switch (cursor) {
        case MouseCursor::pointingHand: return NSCursor::pointingHandCursor();
        case MouseCursor::openHand: return NSCursor::openHandCursor();
        case MouseCursor::resizeVertical: return NSCursor::resizeUpDownCursor();
        case MouseCursor::resizeHorizontal: return NSCursor::resizeLeftRightCursor();
        case MouseCursor::resizeDiagonal:  // AppKit has no such shape.
        case MouseCursor::crosshair: return NSCursor::crosshairCursor();
        default: return NSCursor::arrowCursor();
    }
}

}  // namespace

CocoaCursor::~CocoaCursor() {
    setHidden(false);
    if (hasPushed_) NSCursor::pop();
}

void CocoaCursor::setMouseCursor(MouseCursor cursor) {
    if (std::exchange(currentCursor_, cursor) == cursor) return;
    setHidden(cursor == MouseCursor::invisible);
    if (isHidden_) return;
    NSCursor::pop();
    NSCursor::push(shapeOf(cursor));
    hasPushed_ = true;
}

void CocoaCursor::setHidden(bool hidden) {
    if (std::exchange(isHidden_, hidden) == hidden) return;
    if (hidden) {
        NSCursor::hide();
    } else {
        NSCursor::unhide();
    }
}

}  // namespace ravok
