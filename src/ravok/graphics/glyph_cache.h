#pragma once

#include <cstdint>
#include <tuple>

#include "ravok/core/btree.h"
#include "ravok/graphics/image.h"
#include "ravok/graphics/truetype_raster.h"

namespace ravok {

/// A character at one size and one position within its pixel.
struct GlyphKey {
    char32_t codepoint;
    float scale;  ///< Pixels per font unit.
    float xShift;
    float yShift;

    ttf_placement placement() const { return {scale, scale, xShift, yShift}; }

    friend bool operator<(const GlyphKey& a, const GlyphKey& b) {
        return std::tie(a.scale, a.yShift, a.codepoint, a.xShift) <
               std::tie(b.scale, b.yShift, b.codepoint, b.xShift);
    }
};

/// Every glyph that a font has rasterised, kept for the font's whole life. It has no lock.
class GlyphCache {
public:
    explicit GlyphCache(const ttf_fontinfo& font) : font_(font) {}

    /// The glyph's coverage, rendered on the first request. The size is that of its bitmap box.
    ImageRef<const L8> requestGlyph(const GlyphKey& key, int32_t width, int32_t height);

private:
    const ttf_fontinfo& font_;
    BTree<GlyphKey, OwnedImage<L8>> glyphs_;
    ttf_workspace workspace_;
};

}  // namespace ravok
