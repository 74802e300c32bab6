#pragma once

#include "ravok/gui/graphics.h"
#include "ravok/window/window.h"

namespace ravok {

/// The editor as its window sees it. Input is moved into UI coordinates and offered to the dragged
/// or focused element before the rest of the tree.
class GUIGraphics::WindowListener final : public IWindowListener {
public:
    explicit WindowListener(GUIGraphics& gui) : gui_(gui), context_(gui.uiContext_) {}

    bool onMouseClick(int x, int y, MouseButton button, bool isDoubleClick,
                      MouseState state) override;
    bool onMouseRelease(int x, int y, MouseButton button, MouseState state) override;
    bool onMouseWheel(int x, int y, int wheelDeltaX, int wheelDeltaY, MouseState state) override;
    void onMouseMove(int x, int y, int dx, int dy, MouseState state) override;
    bool onKeyDown(Key key) override;
    bool onKeyUp(Key key) override;
    void onMouseCaptureCancelled() override { context_.stopDragging(); }
    void onMouseExitedWindow() override;
    MouseCursor getMouseCursor() override;

    void onAnimate(double dt, double time) override { gui_.animate(dt, time); }
    void recomputeDirtyAreas() override { gui_.recomputeDirtyAreas(); }
    Box getDirtyRectangle() override { return gui_.dirtyAreas_.getDirtyRectangle(); }
    void onDraw(WindowPixelFormat format) override { gui_.doDraw(format); }
    ImageRef<RGBA8> onResized(int width, int height) override {
        return gui_.doResize({width, height});
    }

private:
    int toUIX(int windowX) const { return windowX - context_.sizes().guiRectInWindow().minX; }
    int toUIY(int windowY) const { return windowY - context_.sizes().guiRectInWindow().minY; }

    GUIGraphics& gui_;
    UIContext& context_;
};

}  // namespace ravok
