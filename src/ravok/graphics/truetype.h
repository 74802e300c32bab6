#pragma once

// Reads a TrueType font in place: the table directory once, then each answer straight from the
// tables. There is no hinting, and no CFF, GPOS or GSUB. All lengths are in font units, y up.

#include <cstdint>
#include <optional>
#include <span>

#include "ravok/graphics/truetype_bytes.h"
#include "ravok/math/box.h"

namespace ravok {

/// Where the tables of one font lie. It owns nothing, and any number of threads may read it.
struct ttf_fontinfo {
    ttf_bytes loca, glyf, hhea, hmtx;
    ttf_bytes kern;      ///< Empty when the font has none.
    ttf_bytes indexMap;  ///< The cmap subtable that maps Unicode.
    uint32_t numGlyphs = 0;
    uint32_t indexToLocFormat = 0;  ///< 0: 16-bit offsets in loca; 1: 32-bit ones.
};

struct ttf_vmetrics {
    int32_t ascent;
    int32_t descent;  ///< Negative: below the baseline.
    int32_t lineGap;
};

/// Where font number `index` starts in a font file or collection; nothing if there is no such font.
std::optional<uint32_t> ttf_GetFontOffsetForIndex(std::span<const uint8_t> data, uint32_t index);

/// Nothing when a required table or a usable Unicode map is missing.
/// The result points into `data`.
std::optional<ttf_fontinfo> ttf_InitFont(std::span<const uint8_t> data, uint32_t offset);

/// 0 for a character that the font does not map.
uint32_t ttf_FindGlyphIndex(const ttf_fontinfo& info, char32_t codepoint);

ttf_vmetrics ttf_GetFontVMetrics(const ttf_fontinfo& info);

int32_t ttf_GetGlyphAdvance(const ttf_fontinfo& info, uint32_t glyph);

int32_t ttf_GetCodepointKernAdvance(const ttf_fontinfo& info, char32_t left, char32_t right);

/// The glyph's record in glyf; empty for a glyph without outline, such as a space.
ttf_bytes ttf_GetGlyphData(const ttf_fontinfo& info, uint32_t glyph);

/// The box that the font has stored for the glyph; nothing for a glyph without outline.
std::optional<Box> ttf_GetGlyphBox(const ttf_fontinfo& info, uint32_t glyph);

}  // namespace ravok
