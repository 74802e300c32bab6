#include "ravok/pbrwidgets/label.h"

#include "ravok/core/browse.h"

namespace ravok {

UILabel::UILabel(UIContext& context, const Font& font, std::string_view text)
    : UIElement(context, flagPBR), StyledText({.font = &font}), text_(text) {}

void UILabel::text(std::string_view text) {
    setDirtyWhole();
    text_ = text;
}

Click UILabel::onMouseClick(int, int, MouseButton, bool, MouseState) {
    if (!clickable) return Click::notTaken;
    if (!targetURL.empty()) browseNoGC(targetURL);
    return Click::beginDrag;
}

void UILabel::onDrawPBR(ImageRef<RGBA8> diffuseMap, ImageRef<L16>, ImageRef<RGBA8>,
                        std::span<const Box> dirtyRects) {
    TextStyle shown = style();
    if (clickable && isMouseOver()) {
        shown.color = raiseAlpha(shown.color, hoverAlphaBoost);
    } else if (clickable && isDragged()) {
        shown.color = raiseAlpha(shown.color, dragAlphaBoost);
    }
    shown.drawCentredIn(diffuseMap, text_, {0, 0, width(), height()}, dirtyRects);
}

}  // namespace ravok
