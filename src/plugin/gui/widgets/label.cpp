#include "plugin/gui/widgets/label.h"

namespace plugin::label {

using namespace ravok;

UILabel::UILabel(UIContext& context, std::string_view text, const Font& font, RGBA8 color,
                 float textSize)
    : UIElement(context, flagRaw),
      StyledText({.font = &font, .size = textSize, .color = color}),
      textColor_(color) {
    setText(text);
}

void UILabel::onDrawRaw(ImageRef<RGBA8> rawMap, std::span<const Box> dirtyRects) {
    style().drawInside(rawMap, text_.snapshot(), {0, 0, width(), height()}, dirtyRects);
}

}  // namespace plugin::label
