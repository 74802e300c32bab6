#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <span>
#include <vector>

#include "ravok/graphics/truetype_raster.h"

namespace support {

/// A font as FreeType reads and renders it, unscaled and unhinted.
class FreeTypeFont {
public:
    explicit FreeTypeFont(std::span<const uint8_t> data);
    ~FreeTypeFont();
    FreeTypeFont(const FreeTypeFont&) = delete;
    FreeTypeFont& operator=(const FreeTypeFont&) = delete;

    FT_Face face() const { return face_; }
    std::vector<char32_t> characters() const;

    /// Valid until the next glyph is loaded or rendered.
    FT_GlyphSlot load(uint32_t glyph, FT_Int32 flags = 0);

    /// Overwrites `bitmap`, which shows the pixels of `box`.
    void render(ravok::ImageRef<ravok::L8> bitmap, const ravok::Box& box, uint32_t glyph,
                const ravok::ttf_placement& placement);

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

}  // namespace support
