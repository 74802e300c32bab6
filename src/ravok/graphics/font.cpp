#include "ravok/graphics/font.h"

#include <algorithm>
#include <cmath>

#include "ravok/core/fatal.h"
#include "ravok/cpu/simd.h"
#include "ravok/graphics/rounding.h"
#include "ravok/graphics/utf8.h"

namespace ravok {
namespace {

ttf_fontinfo readFirstFont(std::span<const uint8_t> data) {
    const std::optional<uint32_t> offset = ttf_GetFontOffsetForIndex(data, 0);
    const std::optional<ttf_fontinfo> info = offset ? ttf_InitFont(data, *offset) : std::nullopt;
    if (!info) fatal("the font cannot be read");
    return *info;
}

/// Taller than any window. A glyph's bitmap at this size still fits in memory, where an absurd size
/// would ask for more than there is.
constexpr float kMaxFontSizePx = 4096;

/// A pen coordinate as a whole pixel and a shift of 0 to 8 eighths, which bounds the number of
/// bitmaps that a glyph needs.
struct PenPosition {
    int32_t pixel;
    float shift;

    explicit PenPosition(float position) : pixel(floorToInt(position)) {
        constexpr float kSteps = 8;
        const float fraction = clampCoordinate(position - static_cast<float>(pixel), 0.0F, 1.0F);
        shift = std::round(fraction * kSteps) / kSteps;
    }
};

/// Each colour byte d becomes (d (255 - coverage) + colour x coverage + 128) / 256.
class GlyphBlender {
public:
    explicit GlyphBlender(RGBA8 color)
        : redBlue_(Words(Pixels{} + (color.r | uint32_t{color.b} << 16))),
          green_(Words(Pixels{} + color.g)),
          alpha_(Pixels{} + (uint32_t{color.a} << 24)) {}

    void blendRow(RGBA8* target, const L8* coverage, int32_t count) const {
        int32_t x = 0;
        for (; x + 4 <= count; x += 4) {
            const auto weights = Pixels(simd::loadBytes(coverage + x));
            simd::store(target + x, blend(simd::load<Pixels>(target + x), weights));
        }
        for (; x < count; ++x) {
            simd::store32(target + x,
                          blend(simd::load32<Pixels>(target + x), Pixels{coverage[x].l}));
        }
    }

private:
    using Pixels = simd::U32x4;
    using Words = simd::U16x8;

    Pixels blend(Pixels under, Pixels coverage) const {
        const auto weight = Words(coverage | coverage << 16);
        const auto mix = [weight](Words color, Words old) {
            return Pixels((old * (UINT8_MAX - weight) + color * weight + 128) >> 8);
        };
        const Pixels green = mix(green_, Words(under) >> 8) & UINT8_MAX;
        return mix(redBlue_, Words(under) & UINT8_MAX) | green << 8 | alpha_;
    }

    Words redBlue_;
    Words green_;
    Pixels alpha_;
};

void drawGlyph(ImageRef<RGBA8> surface, ImageRef<const L8> glyph, const Box& box,
               const GlyphBlender& blender) {
    const Box visible = box.intersection(surface.bounds());
    if (visible.empty()) return;
    const ImageRef<RGBA8> target = surface.crop(visible);
    const ImageRef<const L8> coverage = glyph.crop(visible.translate(-box.minX, -box.minY));
    for (int32_t y = 0; y < target.h; ++y)
        blender.blendRow(target.row(y), coverage.row(y), target.w);
}

/// The point of a text's box, relative to the pen, that alignment puts on the given position.
int32_t anchorOf(const Box& area, HorizontalAlignment alignment) {
    return alignment == HorizontalAlignment::center ? (area.minX + area.maxX) / 2 : 0;
}

int32_t anchorOf(const Box& area, VerticalAlignment alignment) {
    if (alignment == VerticalAlignment::top) return area.minY;
    return alignment == VerticalAlignment::center ? (area.minY + area.maxY) / 2 : 0;
}

}  // namespace

Font::Font(std::span<const uint8_t> fontData)
    : fontInfo_(readFirstFont(fontData)), metrics_(ttf_GetFontVMetrics(fontInfo_)) {}

float Font::scaleFor(float fontSizePx) const {
    return fontSizePx / static_cast<float>(metrics_.ascent - metrics_.descent);
}

void Font::iterateCharacterPositions(std::string_view text, float fontSizePx, float letterSpacingPx,
                                     float fractionalPosX, float fractionalPosY,
                                     FunctionRef<void(const PlacedCharacter&)> callback) const {
    const float scale = scaleFor(fontSizePx);
    const PenPosition y(fractionalPosY);
    float penX = fractionalPosX;
    char32_t previous = 0;
    for (int32_t index = 0; !text.empty(); ++index) {
        const char32_t character = takeCodepoint(text);
        if (index > 0) penX += ttf_GetCodepointKernAdvance(fontInfo_, previous, character) * scale;

        const PenPosition x(penX);
        const GlyphKey key{character, scale, x.shift, y.shift};
        const uint32_t glyph = ttf_FindGlyphIndex(fontInfo_, character);
        const Box box = ttf_GetGlyphBitmapBox(fontInfo_, glyph, key.placement());
        callback({index, box.translate(x.pixel, y.pixel), key});

        penX += ttf_GetGlyphAdvance(fontInfo_, glyph) * scale + letterSpacingPx;
        previous = character;
    }
}

Box Font::measureText(std::string_view text, float fontSizePx, float letterSpacingPx) const {
    Box area;
    const auto include = [&area](const PlacedCharacter& character) {
        // Not Box::expand, which would pass over the empty box of a space.
        const Box& box = character.box;
        if (character.index == 0) area = box;
        area = {std::min(area.minX, box.minX), std::min(area.minY, box.minY),
                std::max(area.maxX, box.maxX), std::max(area.maxY, box.maxY)};
    };
    iterateCharacterPositions(text, fontSizePx, letterSpacingPx, 0, 0, include);
    return area;
}

float Font::xHeight(float fontSizePx) const {
    const uint32_t glyph = ttf_FindGlyphIndex(fontInfo_, U'x');
    const Box box = ttf_GetGlyphBox(fontInfo_, glyph).value_or(Box{});
    return (glyph == 0 || box.empty() ? metrics_.ascent : box.maxY) * scaleFor(fontSizePx);
}

void fillText(ImageRef<RGBA8> surface, const Font& font, std::string_view text, float fontSizePx,
              float letterSpacingPx, RGBA8 textColor, float positionX, float positionY,
              HorizontalAlignment horizontalAlignment, VerticalAlignment verticalAlignment) {
    if (!(std::abs(fontSizePx) <= kMaxFontSizePx)) return;
    // An infinite position saturates, and its fraction of a pixel, which is not a number, would
    // cancel that and put the text at an edge.
    if (!std::isfinite(positionX) || !std::isfinite(positionY)) return;
    const Box area = font.measureText(text, fontSizePx, letterSpacingPx);
    const int32_t originX = floorToInt(positionX) - anchorOf(area, horizontalAlignment);
    const int32_t originY = floorToInt(positionY) - anchorOf(area, verticalAlignment);
    const GlyphBlender blender(textColor);

    const ScopedLock lock(font.mutex_);
    const auto draw = [&](const PlacedCharacter& character) {
        const Box box = character.box.translate(originX, originY);
        if (box.empty()) return;
        drawGlyph(surface, font.glyphCache_.requestGlyph(character.key, box.width(), box.height()),
                  box, blender);
    };
    font.iterateCharacterPositions(text, fontSizePx, letterSpacingPx,
                                   positionX - std::floor(positionX),
                                   positionY - std::floor(positionY), draw);
}

}  // namespace ravok
