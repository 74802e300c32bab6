#include "ravok/gui/text_style.h"

namespace ravok {

TextStyle TextStyle::fitted(std::string_view text, const Box& room) const {
    // The font keeps glyphs for every size that it has drawn, so sizes come in steps.
    constexpr float kSizeStep = 0.25F;
    // Centring rounds, which can move a text by a pixel.
    const Box safeRoom = room.grow(-1);

    TextStyle style = *this;
    while (font && style.size > kSizeStep) {
        const Box needed = font->measureText(text, style.size, style.letterSpacing);
        if (needed.width() <= safeRoom.width() && needed.height() <= safeRoom.height()) break;
        style.size -= kSizeStep;
        style.letterSpacing = letterSpacing * style.size / size;
    }
    return style;
}

void TextStyle::drawCentredOn(ImageRef<RGBA8> image, std::string_view text, float x,
                              float y) const {
    if (!font) return;
    fillText(image, *font, text, size, letterSpacing, color, x, y, HorizontalAlignment::center,
             VerticalAlignment::center);
}

void TextStyle::drawCentredIn(ImageRef<RGBA8> image, std::string_view text, const Box& room,
                              std::span<const Box> dirtyRects) const {
    const float x = 0.5F * (room.minX + room.maxX);
    const float y = 0.5F * (room.minY + room.maxY);
    for (const Box& dirty : dirtyRects) {
        drawCentredOn(image.crop(dirty), text, x - dirty.minX, y - dirty.minY);
    }
}

void TextStyle::drawInside(ImageRef<RGBA8> image, std::string_view text, const Box& room,
                           std::span<const Box> dirtyRects) const {
    fitted(text, room).drawCentredIn(image, text, room, dirtyRects);
}

}  // namespace ravok
