#include "artwork/sections.h"

#include <cmath>

#include "artwork/lettering.h"

namespace artwork {

void insetPlate(Painter& painter, const Shape& outline) {
    bevel(painter, outline.grown(1.4F), 1.4F, -0.6F);
    painter.fill(outline, rgb(0x080809));
    const Shape plate = outline.grown(-1.2F);
    painter.fill(plate, brushedPlate(outline.bounds, rgb(0x34363B), rgb(0x23252A), 0.004F));
    bevel(painter, plate, 1.0F, 0.2F);
}

void rule(Painter& painter, float left, float right, float y, const Color& color) {
    painter.fill(rectangle({{left, std::floor(y)}, {right, std::floor(y) + 1.0F}}), color);
}

void sectionTitle(Painter& painter, std::string_view title, const Ink& ink, Point left,
                  float right) {
    const Rect text = print(painter, title, kSectionTitle, ink.accent, left, Align::left);
    rule(painter, text.max.x() + 9.0F, right, left.y(), ink.rule);
}

Rect menuSocket(Painter& painter, const ravok::Box& menu, int32_t rows) {
    constexpr float kArrowRoom = 16.0F;
    constexpr Point kSidePadding{5.0F, 0.0F};
    Rect floor = Rect::of({menu.minX, menu.minY, menu.maxX, menu.minY + menu.height() / rows});
    const Point arrow{floor.max.x() + kArrowRoom / 2, floor.centre().y()};
    floor = floor.grown(1.0F);
    if (rows > 1) {
        floor.max += Point{kArrowRoom, 0.0F};
    } else {
        floor = {floor.min - kSidePadding, floor.max + kSidePadding};
    }

    const Shape socket = rectangle(floor, 2.5F);
    painter.fill(socket.grown(1.0F), verticalGradient(floor, rgb(0x77787B), rgb(0x505154)));
    painter.fill(socket, rgb(0x0D0A07));
    if (rows > 1) {
        painter.fill(
            regularPolygon(arrow + Point{-0.5F, -0.5F}, 3.4F, 3, degrees(180.0F)).grown(0.5F),
            kAmber);
    }
    return floor;
}

}  // namespace artwork
