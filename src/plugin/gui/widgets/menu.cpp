#include "plugin/gui/widgets/menu.h"

#include <utility>

#include "ravok/core/fatal.h"
#include "ravok/gui/image_resizer.h"

namespace plugin {

using namespace ravok;

UIMenu::UIMenu(UIContext& context, const MenuKind& kind, const Font& font, IntegerParameter& param,
               std::span<const std::string_view> items)
    : UIParameterElement(context, flagRaw, param),
      StyledText({.font = &font, .size = kind.textSize, .color = kind.textColor}),
      kind_(kind) {
    if (std::cmp_less(items.size(), itemCount())) fatal("a menu needs a text for every value");
    for (const std::string_view item : items) items_.pushBack(std::string(item));
}

void UIMenu::setImage(OwnedImage<RGBA8> image) {
    imageMode_ = true;
    sourceImage_ = std::move(image);
}

void UIMenu::reflow() {
    if (!imageMode_) return;
    scaledImage_.size(width(), height() / itemCount() * itemCount());
    ImageResizer::resizeImage(sourceImage_.toRef(), scaledImage_.toRef(), kResizeSrgbWithAlpha);
}

int UIMenu::cellLength() const {
    return (kind_.axis == MenuKind::Axis::vertical ? height() : width()) / itemCount();
}

Box UIMenu::cellBox(int cell) const {
    const int length = cellLength();
    return kind_.axis == MenuKind::Axis::vertical
               ? Box::rectangle(0, cell * length, width(), length)
               : Box::rectangle(cell * length, 0, length, height());
}

std::optional<int> UIMenu::cellAt(int x, int y) const {
    for (int cell = 0; cell < shownCellCount(); ++cell) {
        if (cellBox(cell).contains(x, y)) return cell;
    }
    return std::nullopt;
}

bool UIMenu::contains(int x, int y) const {
    return cellAt(x, y).has_value();
}

Click UIMenu::onMouseClick(int x, int y, MouseButton /*button*/, bool /*isDoubleClick*/,
                           MouseState state) {
    const std::optional<int> cell = cellAt(x, y);
    if (!cell && !isOpen_) return Click::notTaken;

    if (cell && state.altPressed) {
        resetParameter(param());
    } else if (cell && isOpen_) {
        editParameter(param(), param().minValue() + *cell);
    }
    const bool asksForList = !isOpen_ && !state.altPressed;
    setOpen(asksForList || kind_.closing == MenuKind::Closing::never);
    return Click::beginDrag;
}

void UIMenu::onMouseMove(int x, int y, int /*dx*/, int /*dy*/, MouseState /*state*/) {
    mouseX_ = x;
    mouseY_ = y;
    setDirtyWhole();
}

void UIMenu::setOpen(bool open) {
    if (std::exchange(isOpen_, open) != open) setDirtyWhole();
}

void UIMenu::onDrawBufferedRaw(ImageRef<RGBA8> colorBuffer, ImageRef<L8> opacityBuffer) {
    TextStyle unspaced = style();
    unspaced.letterSpacing = 0.0F;
    const int currentItem = param().value() - param().minValue();

    for (int cell = 0; cell < shownCellCount(); ++cell) {
        const Box box = cellBox(cell).intersection(colorBuffer.bounds());
        if (box.empty()) break;
        const RGBA8 color = cellColor(cell, currentItem);
        colorBuffer.crop(box).fillAll(color);
        opacityBuffer.crop(box).fillAll({color.a});
        if (imageMode_) continue;
        unspaced.drawInside(colorBuffer, items_[isOpen_ ? cell : currentItem], box, {&box, 1});
    }
}

RGBA8 UIMenu::cellColor(int cell, int currentItem) const {
    const bool hovered = isMouseOver() && cellAt(mouseX_, mouseY_) == cell;
    if (!isOpen_) return hovered ? kind_.currentColor : kind_.rowColor;
    if (hovered) return kind_.hoverColor;
    return cell == currentItem ? kind_.currentColor : kind_.rowColor;
}

}  // namespace plugin
