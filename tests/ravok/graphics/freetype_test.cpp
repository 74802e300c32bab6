// Holds the reader and the rasteriser against FreeType, on every character of the editor's font.

#include <freetype/ftbbox.h>
#include <freetype/ftoutln.h>
#include <freetype/tttables.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "ravok/graphics/font.h"
#include "ravok/graphics/image.h"
#include "ravok/graphics/truetype.h"
#include "ravok/graphics/truetype_raster.h"
#include "support/font.h"
#include "support/freetype_font.h"

namespace ravok {
namespace {

class FreeType : public testing::Test {
protected:
    const ttf_fontinfo info_ = ttf_InitFont(support::fontBytes(), 0).value();
    support::FreeTypeFont reference_{support::fontBytes()};
    const std::vector<char32_t> characters_ = reference_.characters();
};

TEST_F(FreeType, MapsEveryCodeToTheSameGlyph) {
    for (char32_t code = 0; code <= 0x10FFFF; code += code < 0x20000 ? 1 : 97) {
        ASSERT_EQ(ttf_FindGlyphIndex(info_, code), FT_Get_Char_Index(reference_.face(), code))
            << uint32_t{code};
    }
}

TEST_F(FreeType, GivesTheSameMetrics) {
    const auto* hhea =
        static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(reference_.face(), FT_SFNT_HHEA));
    EXPECT_EQ(ttf_GetFontVMetrics(info_).ascent, hhea->Ascender);
    EXPECT_EQ(ttf_GetFontVMetrics(info_).descent, hhea->Descender);
    EXPECT_EQ(ttf_GetFontVMetrics(info_).lineGap, hhea->Line_Gap);
    for (uint32_t glyph = 0; glyph < reference_.face()->num_glyphs; ++glyph) {
        EXPECT_EQ(ttf_GetGlyphAdvance(info_, glyph), reference_.load(glyph)->metrics.horiAdvance);
    }
}

// At these sizes the advances are fractions of a pixel: the pen sums them unrounded, and each
// character stands on the pen's whole pixel, shifted by the rest to the nearest eighth.
TEST_F(FreeType, PlacesEachCharacterByTheSummedAdvances) {
    const FT_Face face = reference_.face();
    const auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    const Font font(support::fontBytes());
    // Letters of straight lines only, whose stored boxes are those of their points; a line feed is
    // a blank like any other.
    const std::string_view text = "HIT 1LE-\nTIL_/4";
    for (const float size : {13.0F, 22.5F}) {
        const float scale = size / static_cast<float>(hhea->Ascender - hhea->Descender);
        constexpr float kSpacing = 0.3F;
        constexpr float kStartX = 0.45F;
        constexpr float kStartY = 0.7F;
        std::vector<PlacedCharacter> placed;
        font.iterateCharacterPositions(text, size, kSpacing, kStartX, kStartY,
                                       [&](const PlacedCharacter& c) { placed.push_back(c); });
        ASSERT_EQ(placed.size(), text.size());

        float penX = kStartX;
        int fractionalAdvances = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            const FT_UInt glyph = FT_Get_Char_Index(face, text[i]);
            if (i > 0) {
                FT_Vector kerning{};
                FT_Get_Kerning(face, FT_Get_Char_Index(face, text[i - 1]), glyph,
                               FT_KERNING_UNSCALED, &kerning);
                penX += static_cast<float>(kerning.x) * scale;
            }
            const float pixelX = std::floor(penX);
            const float xShift = std::round((penX - pixelX) * 8) / 8;
            const float yShift = std::round(kStartY * 8) / 8;
            const FT_GlyphSlot slot = reference_.load(glyph);
            const FT_Outline& outline = slot->outline;
            FT_BBox units{};
            FT_Outline_Get_CBox(&outline, &units);
            const Box expected =
                outline.n_points == 0
                    ? Box::rectangle(static_cast<int32_t>(pixelX), 0, 0, 0)
                    : Box{static_cast<int32_t>(pixelX + std::floor(units.xMin * scale + xShift)),
                          static_cast<int32_t>(std::floor(-units.yMax * scale + yShift)),
                          static_cast<int32_t>(pixelX + std::ceil(units.xMax * scale + xShift)),
                          static_cast<int32_t>(std::ceil(-units.yMin * scale + yShift))};
            EXPECT_EQ(placed[i].box, expected) << size << ", " << int{text[i]};
            EXPECT_EQ(placed[i].key.xShift, xShift) << size << ", " << int{text[i]};
            EXPECT_EQ(placed[i].key.yShift, yShift) << size << ", " << int{text[i]};

            const float advance = static_cast<float>(slot->metrics.horiAdvance) * scale;
            fractionalAdvances += advance != std::round(advance);
            penX += advance + kSpacing;
        }
        EXPECT_GT(fractionalAdvances, 0) << size;
    }
}

/// How far apart the sides of two boxes lie at most.
long distance(const Box& ours, const FT_BBox& theirs) {
    return std::max({std::abs(ours.minX - theirs.xMin), std::abs(ours.minY - theirs.yMin),
                     std::abs(ours.maxX - theirs.xMax), std::abs(ours.maxY - theirs.yMax)});
}

// For a simple glyph FreeType measures the outline, where the font has stored that box rounded
// outward: the two may differ by one font unit.
TEST_F(FreeType, GivesTheSameBoxes) {
    for (uint32_t glyph = 0; glyph < reference_.face()->num_glyphs; ++glyph) {
        const Box box = ttf_GetGlyphBox(info_, glyph).value_or(Box{});
        FT_GlyphSlotRec& slot = *reference_.load(glyph, FT_LOAD_NO_RECURSE);
        if (slot.format == FT_GLYPH_FORMAT_COMPOSITE) {
            const FT_Glyph_Metrics& m = slot.metrics;
            EXPECT_EQ(box,
                      Box::rectangle(m.horiBearingX, m.horiBearingY - m.height, m.width, m.height))
                << glyph;
        } else {
            FT_BBox measured{};
            FT_Outline_Get_BBox(&slot.outline, &measured);
            EXPECT_LE(distance(box, measured), 1) << glyph;
        }
    }
}

TEST_F(FreeType, KernsEveryPairAlike) {
    const FT_Face face = reference_.face();
    int kernedPairs = 0;
    for (const char32_t left : characters_) {
        for (const char32_t right : characters_) {
            FT_Vector kerning{};
            FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right),
                           FT_KERNING_UNSCALED, &kerning);
            ASSERT_EQ(ttf_GetCodepointKernAdvance(info_, left, right), kerning.x)
                << uint32_t{left} << ", " << uint32_t{right};
            kernedPairs += kerning.x != 0;
        }
    }
    EXPECT_EQ(kernedPairs > 0, FT_HAS_KERNING(face));
}

struct CoverageError {
    int worst = 0;
    double sum = 0;
    double pixels = 0;
    double ourInk = 0;
    double theirInk = 0;

    void add(ImageRef<const L8> ours, ImageRef<const L8> theirs) {
        for (int32_t y = 0; y < ours.h; ++y) {
            for (int32_t x = 0; x < ours.w; ++x) {
                const int error = std::abs(ours(x, y).l - theirs(x, y).l);
                worst = std::max(worst, error);
                sum += error;
                pixels += 1;
                ourInk += ours(x, y).l;
                theirInk += theirs(x, y).l;
            }
        }
    }
};

/// The pixels of a glyph's outline as FreeType reads it, composites resolved.
Box inkBox(support::FreeTypeFont& font, uint32_t glyph, const ttf_placement& placement) {
    FT_BBox units{};
    FT_Outline_Get_CBox(&font.load(glyph)->outline, &units);
    return {static_cast<int32_t>(std::floor(units.xMin * placement.scaleX + placement.shiftX)),
            static_cast<int32_t>(std::floor(-units.yMax * placement.scaleY + placement.shiftY)),
            static_cast<int32_t>(std::ceil(units.xMax * placement.scaleX + placement.shiftX)),
            static_cast<int32_t>(std::ceil(-units.yMin * placement.scaleY + placement.shiftY))};
}

double inkOf(ImageRef<const L8> bitmap) {
    double ink = 0;
    for (int32_t y = 0; y < bitmap.h; ++y) {
        for (const L8 pixel : bitmap.scanline(y)) ink += pixel.l;
    }
    return ink;
}

// The boxes stored with many composites are stale: their bitmaps must hold the outline whole.
// Whole glyphs of ours come out a few per cent lighter than FreeType's exact areas; a clipped
// one loses far more.
TEST_F(FreeType, DrawsCompositeGlyphsWhole) {
    const ttf_vmetrics metrics = ttf_GetFontVMetrics(info_);
    const float scale = 48.0F / (metrics.ascent - metrics.descent);
    ttf_workspace workspace;
    int composites = 0;
    for (const char32_t character : characters_) {
        const uint32_t glyph = ttf_FindGlyphIndex(info_, character);
        if (reference_.load(glyph, FT_LOAD_NO_RECURSE)->format != FT_GLYPH_FORMAT_COMPOSITE) {
            continue;
        }
        ++composites;
        const ttf_placement placement{scale, scale, glyph % 9 / 8.0F, glyph / 9 % 9 / 8.0F};
        const Box box = ttf_GetGlyphBitmapBox(info_, glyph, placement);
        const Box inked = inkBox(reference_, glyph, placement);
        EXPECT_TRUE(box.contains(inked)) << "character " << uint32_t{character};

        OwnedImage<L8> ours(box.width(), box.height());
        OwnedImage<L8> theirs(inked.width(), inked.height());
        ttf_MakeGlyphBitmapSubpixel(info_, workspace, ours.toRef(), glyph, placement);
        reference_.render(theirs.toRef(), inked, glyph, placement);
        const double ink = inkOf(ours.toRef()) / inkOf(theirs.toRef());
        EXPECT_TRUE(ink > 0.94 && ink < 1.02) << "character " << uint32_t{character} << ": " << ink;
    }
    EXPECT_GT(composites, 60);
}

// FreeType computes exact areas. Our chords may cut 0.35 pixel off a curve and our scanlines may
// miss an edge by 0.1, so one pixel can be off by nearly half, and small text is a little lighter.
TEST_F(FreeType, RendersNearlyTheSameCoverage) {
    const ttf_vmetrics metrics = ttf_GetFontVMetrics(info_);
    ttf_workspace workspace;
    for (const float size : {13.0F, 22.0F, 48.0F}) {
        const float scale = size / (metrics.ascent - metrics.descent);
        CoverageError error;
        for (const char32_t character : characters_) {
            const uint32_t glyph = ttf_FindGlyphIndex(info_, character);
            const ttf_placement placement{scale, scale, glyph % 9 / 8.0F, glyph / 9 % 9 / 8.0F};
            const Box box = ttf_GetGlyphBitmapBox(info_, glyph, placement);
            if (box.empty()) continue;
            OwnedImage<L8> ours(box.width(), box.height());
            OwnedImage<L8> theirs(box.width(), box.height());
            ttf_MakeGlyphBitmapSubpixel(info_, workspace, ours.toRef(), glyph, placement);
            reference_.render(theirs.toRef(), box, glyph, placement);
            error.add(ours.toRef(), theirs.toRef());
            ASSERT_LT(error.worst, 128) << "character " << uint32_t{character} << ", size " << size;
        }
        EXPECT_LT(error.sum / error.pixels, 6) << size;
        EXPECT_NEAR(error.ourInk / error.theirInk, 1, 0.06) << size;
    }
}

}  // namespace
}  // namespace ravok
