#pragma once

#include <atomic>
#include <cstdint>
#include <limits>
#include <string_view>

#include "ravok/graphics/font.h"
#include "ravok/gui/buffered_element.h"
#include "ravok/gui/parameter_element.h"
#include "ravok/gui/value_text.h"

namespace ravok {

/// Shows a parameter's value and unit while the user edits it: a plate slides up from the bottom,
/// then a raised box with the text grows and brightens on it. After the last change it stays for a
/// while, and then fades away. Changes that come from the host show nothing.
///
/// The listener calls may come on any thread and touch only the atomic edit state; the rest runs
/// on the GUI's threads.
class UIParamHint : public UIParameterElement<Parameter, UIBufferedElementPBR> {
public:
    /// The hint listens to `param` for as long as it lives. `font` must outlive it.
    UIParamHint(UIContext& context, Parameter& param, const Font& font);

    void onParameterChanged(Parameter&) override;
    void onBeginParameterEdit(Parameter&) override { editCount_.fetch_add(1); }
    void onEndParameterEdit(Parameter&) override { editCount_.fetch_sub(1); }

    void onAnimate(double dt, double time) override;

    /// What the hint shows: the parameter's value, a space and its unit.
    virtual std::string_view paramString();

    /// In seconds.
    double fadeInDuration = 0.15;
    double fadeOutDuration = 0.3;
    double displayDuration = 0.85;  ///< after the last change
    float textSize = 9.5F;          ///< at full size, in pixels

    // Colours and heights at the start (low) and at the end (high) of the box's growth.
    RGBA8 plateDiffuse{90, 90, 90, 0};
    RGBA8 textColorLow{90, 90, 90, 0};
    RGBA8 textColorHigh{42, 42, 42, 0};
    RGBA8 boxDiffuseLow{90, 90, 90, 0};
    RGBA8 boxDiffuseHigh{245, 245, 245, 30};
    RGBA8 boxMaterial{0, 255, 192, 255};
    uint16_t boxDepthLow = 0;
    uint16_t boxDepthHigh = 50000;
    /// Blended over the part of the hint above the plate.
    RGBA8 hiddenMaterial{155, 240, 69, 255};
    float hiddenMaterialAlpha = 0.05F;

protected:
    void onDrawBufferedPBR(ImageRef<RGBA8> diffuse, ImageRef<L16> depth, ImageRef<RGBA8> material,
                           ImageRef<L8> diffuseOpacity, ImageRef<L8> depthOpacity,
                           ImageRef<L8> materialOpacity) override;

private:
    const Font& font_;
    std::atomic<int32_t> editCount_ = 0;
    std::atomic<bool> changed_ = false;  ///< by an edit, since the last tick
    float fadeLevel_ = 0;                ///< from 0, hidden, to 1, fully shown
    double timeSinceChange_ = std::numeric_limits<double>::infinity();
    ValueText text_;
    std::string_view shownText_;  ///< what `paramString` gave at the last change
};

}  // namespace ravok
