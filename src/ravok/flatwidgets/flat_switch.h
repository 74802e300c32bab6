#pragma once

#include <optional>
#include <span>

#include "ravok/client/params.h"
#include "ravok/gui/parameter_element.h"
#include "ravok/gui/scaled_image.h"

namespace ravok {

/// A button with one picture for on and one for off. A press toggles it at once, or with Alt sets
/// the default; the edit gesture lasts until the release.
class UIImageSwitch : public UIParameterElement<BoolParameter> {
public:
    /// The pixels of the pictures are borrowed for as long as the switch is drawn.
    UIImageSwitch(UIContext& context, BoolParameter& param, ImageRef<const RGBA8> onImage,
                  ImageRef<const RGBA8> offImage);

    bool getState() const { return param().value(); }

    Click onMouseClick(int x, int y, MouseButton button, bool isDoubleClick,
                       MouseState state) override;
    void onStopDrag() override { press_.reset(); }
    void onMouseEnter() override;
    void onMouseExit() override;
    void onDrawRaw(ImageRef<RGBA8> rawMap, std::span<const Box> dirtyRects) override;

private:
    ScaledImage onImage_;
    ScaledImage offImage_;
    std::optional<ScopedEdit> press_;
};

}  // namespace ravok
