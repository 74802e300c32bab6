#include "ravok/gui/window_listener.h"

namespace ravok {

bool GUIGraphics::WindowListener::onMouseClick(int x, int y, MouseButton button, bool isDoubleClick,
                                               MouseState state) {
    const bool taken = gui_.mouseClick(toUIX(x), toUIY(y), button, isDoubleClick, state);
    if (!taken) context_.looseFocus();
    return taken;
}

bool GUIGraphics::WindowListener::onMouseRelease(int x, int y, MouseButton, MouseState state) {
    if (context_.dragged()) {
        context_.stopDragging();
        const bool isOverElement = gui_.mouseMove(toUIX(x), toUIY(y), 0, 0, state, false);
        if (!isOverElement) context_.setMouseOver(nullptr);
    }
    return true;
}

bool GUIGraphics::WindowListener::onMouseWheel(int x, int y, int wheelDeltaX, int wheelDeltaY,
                                               MouseState state) {
    if (UIElement* dragged = context_.dragged()) {
        const Box position = dragged->position();
        if (dragged->onMouseWheel(toUIX(x) - position.minX, toUIY(y) - position.minY, wheelDeltaX,
                                  wheelDeltaY, state)) {
            return true;
        }
    }
    return gui_.mouseWheel(toUIX(x), toUIY(y), wheelDeltaX, wheelDeltaY, state);
}

void GUIGraphics::WindowListener::onMouseMove(int x, int y, int dx, int dy, MouseState state) {
    gui_.mouseMove(toUIX(x), toUIY(y), dx, dy, state, false);
}

bool GUIGraphics::WindowListener::onKeyDown(Key key) {
    UIElement* focused = context_.focused();
    return (focused && focused->onKeyDown(key)) || gui_.keyDown(key);
}

bool GUIGraphics::WindowListener::onKeyUp(Key key) {
    UIElement* focused = context_.focused();
    return (focused && focused->onKeyUp(key)) || gui_.keyUp(key);
}

void GUIGraphics::WindowListener::onMouseExitedWindow() {
    if (!context_.dragged()) context_.setMouseOver(nullptr);
}

MouseCursor GUIGraphics::WindowListener::getMouseCursor() {
    if (const UIElement* dragged = context_.dragged()) return dragged->cursorWhenDragged();
    if (const UIElement* hovered = context_.mouseOver()) return hovered->cursorWhenMouseOver();
    return MouseCursor::standard;
}

}  // namespace ravok
