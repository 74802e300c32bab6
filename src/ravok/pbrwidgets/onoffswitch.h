#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "ravok/client/params.h"
#include "ravok/gui/parameter_element.h"

namespace ravok {

/// The kinds of parameter that a switch can turn on and off, where on is any value but 0.
/// Binding another kind does not compile.
struct SwitchableParameter {
    SwitchableParameter(BoolParameter& kind) : parameter(kind) {}
    SwitchableParameter(IntegerParameter& kind) : parameter(kind) {}

    Parameter& parameter;
};

/// A rocker drawn into the PBR maps, whose height tilts from one end to the other and whose colour
/// fades between off and on as its parameter changes. A press switches it at once, or with Alt
/// sets the default; the edit gesture lasts until the release.
class UIOnOffSwitch : public UIParameterElement<Parameter> {
public:
    /// The switch listens to `param` for as long as it lives, and starts in its state.
    UIOnOffSwitch(UIContext& context, SwitchableParameter param);

    bool isOn() const { return param().getPlain() != 0; }

    Click onMouseClick(int x, int y, MouseButton button, bool isDoubleClick,
                       MouseState state) override;
    void onStopDrag() override { press_.reset(); }
    void onMouseEnter() override;
    void onMouseExit() override;
    void onAnimate(double dt, double time) override;
    void onDrawPBR(ImageRef<RGBA8> diffuseMap, ImageRef<L16> depthMap, ImageRef<RGBA8> materialMap,
                   std::span<const Box> dirtyRects) override;

    enum class Orientation : int { vertical, horizontal };

    /// The alpha of a diffuse colour is how much it glows.
    RGBA8 offColor{230, 80, 43, 0};
    RGBA8 onColor{230, 80, 43, 200};
    RGBA8 material{192, 10, 128, 255};
    float animationRate = 10;  ///< per second
    /// The rocker's height at the two ends: off, the first end is high.
    uint16_t depthLow = 0;
    uint16_t depthHigh = 30000;
    /// Under the whole dirty area, before the rocker.
    uint16_t depthBase = 0;
    Orientation orientation = Orientation::vertical;
    bool drawDepth = true;
    bool drawDiffuse = true;
    bool drawMaterial = true;
    bool fillDepthBase = true;
    /// Without `drawDiffuse`, writes the glow alone.
    bool drawEmissive = true;
    /// The inset of the rocker, of the element's width and height.
    float marginX = 0.1F;
    float marginY = 0.1F;

protected:
    /// Off becomes on, which is 1 for an integer; any other value becomes 0. Both within range.
    virtual double invertParamValue() const { return isOn() ? 0 : 1; }

private:
    RGBA8 currentColor() const;
    Box rockerBox() const;

    std::optional<ScopedEdit> press_;  ///< from a press until its release
    float animation_;                  ///< from 0 (off) to 1 (on)
};

}  // namespace ravok
