#pragma once

#include <span>
#include <string_view>

#include "plugin/gui/widgets/shared_text.h"
#include "ravok/gui/element.h"
#include "ravok/gui/text_style.h"

namespace plugin::label {

/// A line of text in the middle of its box, and smaller than its size if the box is too small.
class UILabel : public ravok::UIElement, public ravok::StyledText {
public:
    UILabel(ravok::UIContext& context, std::string_view text, const ravok::Font& font,
            ravok::RGBA8 color, float textSize);

    /// Any thread. Asks for no redraw.
    void setText(std::string_view text) { text_.set(text); }
    /// Always empty: the text that is drawn cannot be read back.
    std::string_view text() const { return {}; }

    /// A colour that is only kept; `color` sets the one that is drawn. For any thread.
    ravok::RGBA8 textColor() const { return textColor_; }
    void setColor(ravok::RGBA8 color) { textColor_ = color; }

    void onDrawRaw(ravok::ImageRef<ravok::RGBA8> rawMap,
                   std::span<const ravok::Box> dirtyRects) override;
    void onAnimate(double /*dt*/, double /*time*/) override { setDirtyWhole(); }

private:
    SharedText text_;
    ravok::AtomicRGBA8 textColor_;
};

}  // namespace plugin::label
