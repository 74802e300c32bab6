#pragma once

#include <span>

#include "ravok/client/graphics.h"
#include "ravok/gui/element.h"
#include "ravok/gui/element_canvas.h"

namespace ravok {

/// The grip in an editor's bottom right corner. Dragging it asks for the valid size nearest to the
/// mouse. In an editor of fixed size the mouse passes through it.
class UIWindowResizer : public UIElement {
public:
    explicit UIWindowResizer(UIContext& context);

    bool contains(int x, int y) const override;
    void onMouseEnter() override { setDirtyWhole(); }
    void onMouseExit() override { setDirtyWhole(); }
    void onBeginDrag() override { setDirtyWhole(); }
    void onStopDrag() override { setDirtyWhole(); }
    Click onMouseClick(int x, int y, MouseButton button, bool isDoubleClick,
                       MouseState state) override;
    void onMouseDrag(int x, int y, int dx, int dy, MouseState state) override;
    void onAnimate(double dt, double time) override;
    void onDrawRaw(ImageRef<RGBA8> rawMap, std::span<const Box> dirtyRects) override;

    RGBA8 idleColor{255, 255, 255, 96};
    RGBA8 hoveredColor{255, 255, 255, 150};
    RGBA8 draggedColor{255, 255, 128, 200};

    /// Shown for `flashSeconds` after a size was refused.
    RGBA8 refusedColor{255, 96, 96, 200};
    float flashSeconds = 1.2F;

private:
    RGBA8 currentColor() const;
    void addStripe(Canvas& canvas, int band) const;

    ElementCanvas canvas_;
    GUISize wantedSize_;  ///< The window's size at the press, plus the mouse's movement since.
    float refusalSecondsLeft_ = 0;
};

}  // namespace ravok
