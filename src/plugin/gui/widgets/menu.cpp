#include "plugin/gui/widgets/menu.h"

#include <cstdint>
#include <utility>

#include "ravok/core/fatal.h"
#include "ravok/gui/image_resizer.h"

namespace plugin {
namespace {

using namespace ravok;

/// Each channel becomes (frame a + cell (255 - a)) / 255, rounded; a is the frame's alpha.
void blendFrame(ImageRef<const RGBA8> frame, ImageRef<RGBA8> cell) {
    const auto blend = [](RGBA8 over, RGBA8 under) -> RGBA8 {
        const auto mix = [a = over.a](int top, int bottom) {
            return static_cast<uint8_t>((top * a + bottom * (UINT8_MAX - a) + UINT8_MAX / 2) /
                                        UINT8_MAX);
        };
        return {mix(over.r, under.r), mix(over.g, under.g), mix(over.b, under.b),
                mix(over.a, under.a)};
    };
    for (int y = 0; y < cell.h; ++y) {
        for (int x = 0; x < cell.w; ++x) cell(x, y) = blend(frame(x, y), cell(x, y));
    }
}

}  // namespace

UIMenu::UIMenu(UIContext& context, const MenuKind& kind, const Font& font, IntegerParameter& param,
               std::span<const std::string_view> items)
    : UIParameterElement(context, flagRaw, param),
      StyledText({.font = &font, .size = kind.textSize, .color = kind.textColor}),
      kind_(kind),
      isOpen_(kind.startsOpen) {
    if (std::cmp_less(items.size(), itemCount())) fatal("a menu needs a text for every value");
    for (const std::string_view item : items) items_.pushBack(std::string(item));
}

void UIMenu::setImage(OwnedImage<RGBA8> image) {
    imageMode_ = true;
    sourceImage_ = std::move(image);
    reflow();
    setDirtyWhole();
}

void UIMenu::reflow() {
    if (!imageMode_) return;
    const auto inWholeCells = [this](int length) { return length - length % itemCount(); };
    if (kind_.drawsImage && kind_.axis == MenuKind::Axis::horizontal) {
        scaledImage_.size(inWholeCells(width()), height());
    } else {
        scaledImage_.size(width(), inWholeCells(height()));
    }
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
        const int value = param().minValue() + *cell;
        editParameter(param(), value);
        onValuePicked(value);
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
    TextStyle itemStyle = style();
    if (!kind_.spacesLetters) itemStyle.letterSpacing = 0.0F;
    const int currentItem = param().value() - param().minValue();

    for (int cell = 0; cell < shownCellCount(); ++cell) {
        const Box box = cellBox(cell).intersection(colorBuffer.bounds());
        if (box.empty()) break;
        const RGBA8 color = cellColor(cell, currentItem);
        colorBuffer.crop(box).fillAll(color);
        opacityBuffer.crop(box).fillAll({color.a});

        const int item = isOpen_ ? cell : currentItem;
        if (!imageMode_) {
            itemStyle.drawInside(colorBuffer, items_[item], box, {&box, 1});
        } else if (kind_.drawsImage) {
            blendFrame(scaledImage_.toRef().crop(cellBox(item)), colorBuffer.crop(box));
        }
    }
}

RGBA8 UIMenu::cellColor(int cell, int currentItem) const {
    const bool hovered = isMouseOver() && cellAt(mouseX_, mouseY_) == cell;
    if (!isOpen_) return hovered ? kind_.currentColor : kind_.rowColor;
    if (hovered) return kind_.hoverColor;
    return cell == currentItem ? kind_.currentColor : kind_.rowColor;
}

}  // namespace plugin
