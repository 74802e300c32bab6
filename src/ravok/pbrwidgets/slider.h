#pragma once

#include <cstdint>

#include "ravok/gui/buffered_element.h"
#include "ravok/gui/drag_control.h"

namespace ravok {

/// A vertical slider drawn into the PBR maps: a groove that is lit from a base value to the value,
/// and a handle that shrinks a little while it is held. An integer parameter keeps the part of a
/// movement that its rounding swallowed, so that slow drags still reach the next step.
class UISlider : public UIDragControl<UIBufferedElementPBR> {
public:
    /// The slider listens to `param` for as long as it lives.
    UISlider(UIContext& context, DraggableParameter param);

    Click onMouseClick(int x, int y, MouseButton button, bool isDoubleClick,
                       MouseState state) override;
    void onMouseEnter() override;
    void onMouseExit() override;
    void onStopDrag() override;
    void onMouseDrag(int x, int y, int dx, int dy, MouseState state) override;
    void onAnimate(double dt, double time) override;

    /// How the handle's height rises and falls from its top to its bottom edge.
    enum class HandleStyle : int { ridged, raised, sunken, flat };

    struct Trail {
        uint16_t depth = 30000;
        RGBA8 unlit{130, 90, 45, 5};
        RGBA8 litAbove{240, 165, 102, 130};  ///< while the value is at or above the base
        RGBA8 litBelow{240, 165, 102, 130};
        float widthRatio = 0.2F;  ///< of the element's width
        float base = 0;           ///< the normalised value from which the trail is lit
    };

    struct Handle {
        HandleStyle style = HandleStyle::ridged;  ///< any other value gives the handle no height
        float heightRatio = 0.25F;                ///< of the element's height
        float widthRatio = 0.7F;                  ///< of the element's width
        RGBA8 color{248, 245, 233, 16};
        /// The trail spans the handle's travel, and the handle glows more under the mouse. When
        /// not, the trail spans the element, and the two colours below are used.
        bool followsTravel = true;
        RGBA8 colorHovered{248, 245, 233, 66};
        RGBA8 colorDragged{248, 245, 233, 16};
        RGBA8 material{0, 255, 128, 255};
        /// By how much of its size the handle shrinks when held.
        float pushedWidthShrink = 0.06F;
        float pushedHeightShrink = 0.12F;
    };

    Trail trail;
    Handle handle;
    float animationRate = 30;  ///< per second

protected:
    void onDrawBufferedPBR(ImageRef<RGBA8> diffuse, ImageRef<L16> depth, ImageRef<RGBA8> material,
                           ImageRef<L8> diffuseOpacity, ImageRef<L8> depthOpacity,
                           ImageRef<L8> materialOpacity) override;

private:
    struct Layout;

    void drawTrail(ImageRef<RGBA8> diffuse, ImageRef<L16> depth, ImageRef<L8> diffuseOpacity,
                   ImageRef<L8> depthOpacity, const Layout& layout) const;
    void drawHandle(ImageRef<RGBA8> diffuse, ImageRef<L16> depth, ImageRef<RGBA8> material,
                    const Layout& layout) const;
    RGBA8 handleColor() const;

    float pushed_ = 0;
    /// The rounding remainder of an integer parameter during one drag.
    double dragDebt_ = 0;
};

}  // namespace ravok
