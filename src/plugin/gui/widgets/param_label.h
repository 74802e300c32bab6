#pragma once

#include <span>
#include <string>
#include <string_view>

#include "ravok/core/mutex.h"
#include "ravok/gui/element.h"
#include "ravok/gui/parameter_element.h"
#include "ravok/gui/text_style.h"
#include "ravok/gui/value_text.h"

namespace plugin {

/// Shows a parameter's value and unit. The text is rebuilt on the thread that changed the
/// parameter, which may be the audio thread; drawing takes the lock only to copy it.
class UIAdvParamLabel final : public ravok::UIElement,
                              public ravok::StyledText,
                              public ravok::IParameterListener {
public:
    UIAdvParamLabel(ravok::UIContext& context, ravok::Parameter& param);

    /// Rebuilds the text that is shown, and returns a copy of it.
    ravok::ValueText paramString();

    void showDecimals(bool decimals);

    /// A text that is only kept.
    std::string_view text() const { return text_; }
    void text(std::string_view text);

    /// The colour of the text in the PBR layer. Its alpha makes the text glow there.
    ravok::RGBA8 textColor() const { return pbrTextColor_; }
    void textColor(ravok::RGBA8 color);

    /// In the PBR layer, a clickable label glows more under the mouse.
    bool clickable = false;

    void onParameterChanged(ravok::Parameter& /*param*/) override { refresh(); }
    void onAnimate(double /*dt*/, double /*time*/) override { refresh(); }
    void onDrawRaw(ravok::ImageRef<ravok::RGBA8> rawMap,
                   std::span<const ravok::Box> dirtyRects) override;
    void onDrawPBR(ravok::ImageRef<ravok::RGBA8> diffuseMap, ravok::ImageRef<ravok::L16> depthMap,
                   ravok::ImageRef<ravok::RGBA8> materialMap,
                   std::span<const ravok::Box> dirtyRects) override;

private:
    void onStyleChanged() override { refresh(); }
    void refresh();
    void draw(ravok::ImageRef<ravok::RGBA8> map, const ravok::TextStyle& style,
              std::span<const ravok::Box> dirtyRects);

    ravok::Parameter& param_;
    std::string text_;
    ravok::RGBA8 pbrTextColor_{};

    ravok::UncheckedMutex textLock_{ravok::CreateNow{}};  ///< Guards the next two.
    bool decimals_ = false;
    ravok::ValueText shownText_;

    /// Last, so that no call arrives while the members above do not exist.
    ravok::ScopedListener registration_{param_, *this};
};

}  // namespace plugin
