#include "plugin/gui/widgets/param_label.h"

namespace plugin {

using namespace ravok;

UIAdvParamLabel::UIAdvParamLabel(UIContext& context, Parameter& param)
    : UIElement(context, flagRaw), param_(param) {}

ValueText UIAdvParamLabel::paramString() {
    // The value is read under the lock too, or an older one could overwrite a newer one.
    const ScopedLock lock(textLock_);
    shownText_ = ValueText(param_, decimals_);
    return shownText_;
}

void UIAdvParamLabel::showDecimals(bool decimals) {
    {
        const ScopedLock lock(textLock_);
        decimals_ = decimals;
    }
    refresh();
}

void UIAdvParamLabel::text(std::string_view text) {
    text_ = text;
    refresh();
}

void UIAdvParamLabel::textColor(RGBA8 color) {
    pbrTextColor_ = color;
    setDirtyWhole();
}

void UIAdvParamLabel::refresh() {
    paramString();
    setDirtyWhole();
}

void UIAdvParamLabel::onDrawRaw(ImageRef<RGBA8> rawMap, std::span<const Box> dirtyRects) {
    draw(rawMap, style(), dirtyRects);
}

void UIAdvParamLabel::onDrawPBR(ImageRef<RGBA8> diffuseMap, ImageRef<L16> /*depthMap*/,
                                ImageRef<RGBA8> /*materialMap*/, std::span<const Box> dirtyRects) {
    constexpr int kHoveredGlow = 40;
    constexpr int kDraggedGlow = 80;

    TextStyle glowing = style();
    glowing.color = pbrTextColor_;
    if (clickable) {
        const int glow = isDragged() ? kDraggedGlow : isMouseOver() ? kHoveredGlow : 0;
        glowing.color = raiseAlpha(pbrTextColor_, glow);
    }
    draw(diffuseMap, glowing, dirtyRects);
}

void UIAdvParamLabel::draw(ImageRef<RGBA8> map, const TextStyle& style,
                           std::span<const Box> dirtyRects) {
    const ValueText text = [this] {
        const ScopedLock lock(textLock_);
        return shownText_;
    }();
    style.drawInside(map, text.view(), {0, 0, width(), height()}, dirtyRects);
}

}  // namespace plugin
