#pragma once

#include <span>
#include <string_view>

#include "ravok/core/vec.h"
#include "ravok/graphics/font.h"
#include "ravok/gui/element.h"

namespace ravok {

/// A line of text that the user types, drawn into the diffuse map. It takes keys from a click on it
/// until the mouse leaves it; backspace removes the last character.
class UITextBox : public UIElement {
public:
    /// `font` must outlive the box.
    UITextBox(UIContext& context, const Font& font, int textSize, RGBA8 textColor,
              RGBA8 backgroundColor);

    /// What has been typed so far; valid until the next key.
    virtual std::string_view getText() const { return {text_.data(), text_.size()}; }

    Click onMouseClick(int x, int y, MouseButton button, bool isDoubleClick,
                       MouseState state) override;
    void onMouseEnter() override { setDirtyWhole(); }
    void onMouseExit() override;
    bool onKeyDown(Key key) override;
    void onDrawPBR(ImageRef<RGBA8> diffuseMap, ImageRef<L16> depthMap, ImageRef<RGBA8> materialMap,
                   std::span<const Box> dirtyRects) override;

private:
    const Font& font_;
    int textSize_;
    RGBA8 textColor_;
    RGBA8 backgroundColor_;
    bool active_ = false;
    Vec<char> text_;
};

}  // namespace ravok
