#pragma once

#include <span>
#include <string_view>

#include "ravok/gui/parameter_element.h"
#include "ravok/gui/text_style.h"
#include "ravok/gui/value_text.h"

namespace plugin {

/// A small caption for a level bar. It always reads "90": its parameter only makes it redraw, as
/// every animation tick does.
class UIBarLevelLabel final : public ravok::UIParameterElement<ravok::Parameter> {
public:
    UIBarLevelLabel(ravok::UIContext& context, ravok::Parameter& param, const ravok::Font& font,
                    ravok::RGBA8 color)
        : UIParameterElement(context, ravok::flagRaw | ravok::flagAnimated, param),
          style_{.font = &font, .size = kTextSize, .letterSpacing = kSpacing, .color = color} {}

    /// The parameter's value and unit, which are not drawn.
    ravok::ValueText paramString() const { return {param(), decimals}; }

    /// Whether `paramString` keeps the value's decimals.
    bool decimals = false;

    void onAnimate(double /*dt*/, double /*time*/) override { setDirtyWhole(); }

    void onDrawRaw(ravok::ImageRef<ravok::RGBA8> rawMap,
                   std::span<const ravok::Box> dirtyRects) override {
        style_.drawCentredIn(rawMap, kShownText, {0, 0, width(), height()}, dirtyRects);
    }

private:
    static constexpr std::string_view kShownText = "90";
    static constexpr float kTextSize = 10.0F;
    static constexpr float kSpacing = 0.5F;

    const ravok::TextStyle style_;
};

}  // namespace plugin
