#include "artwork/lettering.h"

#include <algorithm>
#include <cmath>

#include "artwork/typefaces.h"
#include "ravok/graphics/font.h"
#include "ravok/graphics/image.h"

namespace artwork {
namespace {

/// Glyphs are rasterised with one pixel for each of the painter's samples.
constexpr float kDetail = Painter::kSamplesPerSide;

/// A line of text, in samples.
struct Line {
    Line(std::string_view text, const Type& type)
        : font(type.weight == Weight::bold ? boldTypeface() : semiboldTypeface()),
          size(sizeFor(type.capHeight * kDetail)),
          tracking(type.tracking * kDetail),
          box(font.measureText(text, size, tracking)) {}

    float sizeFor(float capHeight) const {
        constexpr float kTrialSize = 4096.0F;
        return kTrialSize * capHeight / font.measureText("H", kTrialSize, 0.0F).height();
    }

    ravok::Font font;
    float size;
    float tracking;
    ravok::Box box;
};

}  // namespace

Rect textBounds(std::string_view text, const Type& type, Point anchor, Align align) {
    const float width = Line(text, type).box.width() / kDetail;
    const float lead = align == Align::left ? 0.0F : align == Align::centre ? width / 2 : width;
    const Point min{std::round((anchor.x() - lead) * kDetail) / kDetail,
                    std::round(anchor.y() - type.capHeight / 2)};
    return {min, min + Point{width, type.capHeight}};
}

Rect print(Painter& painter, std::string_view text, const Type& type, const Color& color,
           Point anchor, Align align) {
    const Line line(text, type);
    ravok::OwnedImage<ravok::RGBA8> mask(line.box.width(), line.box.height());
    mask.toRef().fillAll({});
    ravok::fillText(mask.toRef(), line.font, text, line.size, line.tracking, {UINT8_MAX, 0, 0, 0},
                    static_cast<float>(-line.box.minX), static_cast<float>(-line.box.minY),
                    ravok::HorizontalAlignment::left, ravok::VerticalAlignment::baseline);

    const Rect bounds = textBounds(text, type, anchor, align);
    const Point corner{bounds.min.x(), bounds.max.y() + line.box.minY / kDetail};
    const Rect inked{corner, corner + Rect::of(mask.bounds()).max / kDetail};
    painter.fill(rectangle(inked.grown(1.0F)), [&](Point at) {
        const auto x = static_cast<int32_t>(std::floor((at - corner).x() * kDetail));
        const auto y = static_cast<int32_t>(std::floor((at - corner).y() * kDetail));
        const float coverage = mask.bounds().contains(x, y) ? mask(x, y).r / 255.0F : 0.0F;
        return withAlpha(color, color.w() * coverage);
    });
    return bounds;
}

}  // namespace artwork
