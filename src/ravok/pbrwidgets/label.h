#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "ravok/gui/element.h"
#include "ravok/gui/text_style.h"

namespace ravok {

/// A line of text in the middle of the element, drawn into the diffuse map, where the colour's
/// alpha makes it glow. A clickable label glows more under the mouse and opens a web page.
class UILabel : public UIElement, public StyledText {
public:
    /// `font` must outlive the label.
    UILabel(UIContext& context, const Font& font, std::string_view text);

    std::string_view text() const { return text_; }
    virtual void text(std::string_view text);
    RGBA8 textColor() const { return style().color; }
    virtual void textColor(RGBA8 color) { this->color(color); }

    void onMouseEnter() override { markIfClickable(); }
    void onMouseExit() override { markIfClickable(); }
    void onBeginDrag() override { markIfClickable(); }
    void onStopDrag() override { markIfClickable(); }
    Click onMouseClick(int x, int y, MouseButton button, bool isDoubleClick,
                       MouseState state) override;
    void onDrawPBR(ImageRef<RGBA8> diffuseMap, ImageRef<L16> depthMap, ImageRef<RGBA8> materialMap,
                   std::span<const Box> dirtyRects) override;

    bool clickable = false;
    /// Added to the text's alpha under the mouse, and while the label is held.
    int32_t hoverAlphaBoost = 40;
    int32_t dragAlphaBoost = 80;
    /// The page that a click opens; none while empty.
    std::string targetURL;

private:
    void onStyleChanged() override { setDirtyWhole(); }
    void markIfClickable() {
        if (clickable) setDirtyWhole();
    }

    std::string text_;
};

}  // namespace ravok
