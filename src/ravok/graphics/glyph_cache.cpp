#include "ravok/graphics/glyph_cache.h"

#include <utility>

namespace ravok {

ImageRef<const L8> GlyphCache::requestGlyph(const GlyphKey& key, int32_t width, int32_t height) {
    if (const OwnedImage<L8>* cached = glyphs_.find(key)) return cached->toRef();

    OwnedImage<L8> bitmap(width, height);
    const ImageRef<L8> coverage = bitmap.toRef();  // the pixels stay put when their owner moves
    ttf_MakeGlyphBitmapSubpixel(font_, workspace_, coverage,
                                ttf_FindGlyphIndex(font_, key.codepoint), key.placement());
    glyphs_.insert(key, std::move(bitmap));
    return coverage;
}

}  // namespace ravok
