#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "ravok/graphics/image.h"
#include "ravok/gui/element.h"
#include "ravok/gui/scaled_image.h"

namespace ravok {

/// A picture drawn over the diffuse map, which glows more while the mouse is over it and opens a
/// web page when clicked.
class UILogo : public UIElement {
public:
    /// Shown at the element's size.
    UILogo(UIContext& context, OwnedImage<RGBA8> picture);

    void reflow() override;
    Click onMouseClick(int x, int y, MouseButton button, bool isDoubleClick,
                       MouseState state) override;
    void onAnimate(double dt, double time) override;
    void onDrawPBR(ImageRef<RGBA8> diffuseMap, ImageRef<L16> depthMap, ImageRef<RGBA8> materialMap,
                   std::span<const Box> dirtyRects) override;

    /// The page that a click opens; while empty, the logo takes no clicks.
    std::string targetURL;
    float hoverRate = 30;  ///< how fast the glow follows the mouse, per second
    /// How much the logo glows: the first everywhere under it, and the two others where it is
    /// opaque, out of the mouse and under it.
    uint8_t baseEmissive = 0;
    uint8_t hoveredEmissive = 40;
    uint8_t normalEmissive = 0;

private:
    OwnedImage<RGBA8> source_;
    ScaledImage resized_;
    float hoverLevel_ = 0;  ///< from 0, out of the mouse, to 1, under it
};

}  // namespace ravok
