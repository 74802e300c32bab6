#include "ravok/pbrwidgets/textbox.h"

#include "ravok/window/input.h"

namespace ravok {
namespace {

constexpr float kLetterSpacing = 0.5F;

}  // namespace

UITextBox::UITextBox(UIContext& context, const Font& font, int textSize, RGBA8 textColor,
                     RGBA8 backgroundColor)
    : UIElement(context, flagPBR),
      font_(font),
      textSize_(textSize),
      textColor_(textColor),
      backgroundColor_(backgroundColor) {}

Click UITextBox::onMouseClick(int, int, MouseButton, bool, MouseState) {
    active_ = true;
    setDirtyWhole();
    return Click::beginDrag;
}

void UITextBox::onMouseExit() {
    active_ = false;
    setDirtyWhole();
}

bool UITextBox::onKeyDown(Key key) {
    if (!active_) return false;
    const char32_t character = getCharFromKey(key);
    if (character == kBackspaceCharacter) {
        if (!text_.empty()) text_.popBack();
    } else if (character != 0 && character != kDeleteCharacter) {
        // Every character that a key types is ASCII.
        text_.pushBack(static_cast<char>(character));
    }
    setDirtyWhole();
    return true;
}

void UITextBox::onDrawPBR(ImageRef<RGBA8> diffuseMap, ImageRef<L16>, ImageRef<RGBA8>,
                          std::span<const Box> dirtyRects) {
    const float centreX = static_cast<float>(width()) / 2;
    const float centreY = static_cast<float>(height()) / 2;
    for (const Box& rect : dirtyRects) {
        const ImageRef<RGBA8> part = diffuseMap.crop(rect);
        part.fillAll(backgroundColor_);
        fillText(part, font_, getText(), static_cast<float>(textSize_), kLetterSpacing, textColor_,
                 centreX - static_cast<float>(rect.minX), centreY - static_cast<float>(rect.minY),
                 HorizontalAlignment::center, VerticalAlignment::center);
    }
}

}  // namespace ravok
