#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "ravok/core/function_ref.h"
#include "ravok/core/mutex.h"
#include "ravok/graphics/glyph_cache.h"
#include "ravok/graphics/image_ref.h"
#include "ravok/graphics/truetype.h"

namespace ravok {

enum class HorizontalAlignment {
    left,    ///< The pen starts at x.
    center,  ///< The text's box is centred on x.
};

enum class VerticalAlignment {
    baseline,  ///< The baseline lies at y.
    center,    ///< The text's box is centred on y.
    top,       ///< The top of the text's box lies at y.
};

/// A character where the layout has put it.
struct PlacedCharacter {
    int32_t index;  ///< Counts characters, not bytes.
    Box box;        ///< Its pixels; for a space, an empty box at the pen.
    GlyphKey key;
};

/// A TrueType font, with the glyphs that it has drawn so far. Texts are UTF-8 and lie on one
/// baseline; a font size is the height from descender to ascender. Any thread may measure and draw.
class Font {
public:
    /// Reads font 0 of `fontData` in place, so the bytes must outlive the font. Stops the process
    /// if they hold no TrueType font.
    explicit Font(std::span<const uint8_t> fontData);

    /// Lays the text out with kerning, to an eighth of a pixel, from a pen within pixel (0, 0).
    void iterateCharacterPositions(std::string_view text, float fontSizePx, float letterSpacingPx,
                                   float fractionalPosX, float fractionalPosY,
                                   FunctionRef<void(const PlacedCharacter&)> callback) const;

    /// The box around all characters, spaces included, for a pen that starts at (0, 0).
    Box measureText(std::string_view text, float fontSizePx, float letterSpacingPx) const;

    /// The height of "x" above the baseline, or the ascender in a font without one.
    float xHeight(float fontSizePx) const;

private:
    friend void fillText(ImageRef<RGBA8>, const Font&, std::string_view, float, float, RGBA8, float,
                         float, HorizontalAlignment, VerticalAlignment);

    float scaleFor(float fontSizePx) const;

    const ttf_fontinfo fontInfo_;
    const ttf_vmetrics metrics_;
    mutable UncheckedMutex mutex_{CreateNow{}};  ///< Guards the cache.
    mutable GlyphCache glyphCache_{fontInfo_};
};

/// Draws a text, clipped to `surface`; one font draws one text at a time. The colour's alpha does
/// not weaken the text: it is stored in every pixel of each character's box. Allocates only for
/// glyphs that the font has not drawn before. A size that is not a number or taller than any
/// window draws nothing, and so does a position that is infinite or not a number.
void fillText(ImageRef<RGBA8> surface, const Font& font, std::string_view text, float fontSizePx,
              float letterSpacingPx, RGBA8 textColor, float positionX, float positionY,
              HorizontalAlignment horizontalAlignment, VerticalAlignment verticalAlignment);

}  // namespace ravok
