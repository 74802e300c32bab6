#include <string>

#include "artwork/lettering.h"
#include "artwork/sections.h"

// The word mark is built from strokes, not set in a font. Its O is a knob.

namespace artwork {
namespace {

constexpr float kTop = 22.0F;
constexpr float kBottom = 58.0F;
constexpr float kHeight = kBottom - kTop;
constexpr float kMiddle = kTop + kHeight / 2;
constexpr float kWordMarkWidth = 246.0F;
constexpr float kStem = 7.0F;

/// The horizontal cut through a diagonal stroke, which must be wider to look as heavy.
constexpr float kSlant = 8.2F;

Shape stem(float left) {
    return rectangle({{left, kTop}, {left + kStem, kBottom}});
}

/// A slanted stroke between the left ends of its two horizontal cuts.
Shape diagonal(Point from, Point to, float cut = kSlant) {
    const Point across{cut, 0.0F};
    return polygon({from, from + across, to + across, to});
}

Shape letterR(float x) {
    constexpr float kBowl = 23.5F;
    const Shape bowl = rectangle({{x - kBowl, kTop}, {x + 36.0F, kTop + kBowl}}, kBowl / 2);
    const Shape letterBox = rectangle({{x, kTop}, {x + 40.0F, kBottom}});
    return stem(x) | (letterBox & (bowl - bowl.grown(0.5F - kStem))) |
           diagonal({x + 16.0F, kTop + kBowl - 2.0F}, {x + 28.0F, kBottom}, 9.0F);
}

/// V, or upside down an A without a bar.
Shape wedge(float x, float tipY, float openY) {
    constexpr float kSpread = 18.5F;
    return diagonal({x, openY}, {x + kSpread, tipY}) |
           diagonal({x + 2 * kSpread, openY}, {x + kSpread, tipY});
}

Shape letterK(float x) {
    constexpr float kCut = 10.4F;
    const Point waist{x + kStem + 0.5F, kMiddle};
    return stem(x) | diagonal({x + 27.0F, kTop}, waist, kCut) |
           diagonal(waist, {x + 28.0F, kBottom}, kCut);
}

void paintWordMark(Painter& painter, float left) {
    const Point knob{left + 173.0F, kMiddle};
    const Point out = direction(degrees(45.0F));
    const Shape ring = circle(knob, (kHeight - kStem) / 2 + 0.7F).outline(kStem);
    const Shape pointer = stroke({knob, knob + out * (kHeight / 2 - 0.5F)}, 5.0F);
    const Shape letters = letterR(left) | wedge(left + 52.0F, kTop, kBottom) |
                          wedge(left + 99.0F, kBottom, kTop) | (ring - pointer.grown(2.4F)) |
                          letterK(left + 207.5F);
    painter.fill(letters.moved({0.0F, 1.0F}), withAlpha(kWhite, 0.55F));
    painter.fill(letters, kOnFaceplate.strong);
    painter.fill(pointer, kSignalRed);
}

}  // namespace

void paintBrand(Painter& painter, const ravok::PluginInfo& info) {
    constexpr float kSecondLineY = 72.5F;
    constexpr Type kProduct{Weight::bold, 9.0F, 4.2F};
    constexpr Type kVendor{Weight::bold, 9.0F, 1.0F};
    paintWordMark(painter, kRightColumnStart);
    print(painter, "FILTER-FREE", kProduct, kOnFaceplate.strong, {kRightColumnStart, kSecondLineY},
          Align::left);
    print(painter, "by " + std::string(info.vendorName), kVendor, kOnFaceplate.accent,
          {kRightColumnStart + kWordMarkWidth, kSecondLineY}, Align::right);
}

}  // namespace artwork
