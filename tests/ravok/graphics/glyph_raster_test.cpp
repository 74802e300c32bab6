// Holds the glyph rasteriser to a plain model of its sampling rules, bit for bit, on glyphs of the
// editor's font: curves, holes, overlaps, both sample counts and several subpixel shifts.

#include <gtest/gtest.h>

#include <cmath>
#include <span>

#include "ravok/graphics/truetype.h"
#include "ravok/graphics/truetype_outline.h"
#include "ravok/graphics/truetype_raster.h"
#include "support/font.h"
#include "support/images.h"
#include "support/plain_glyph_raster.h"

namespace ravok {
namespace {

constexpr float kFlatnessPixels = 0.35F;

support::GlyphPolygons polygonsOf(const ttf_polygons& flattened) {
    support::GlyphPolygons polygons;
    std::span<const ttf_point> rest = flattened.points.span();
    for (const size_t length : flattened.contourLengths) {
        auto& contour = polygons.emplace_back();
        for (const ttf_point& point : rest.first(length)) contour.push_back({point.x, point.y});
        rest = rest.subspan(length);
    }
    return polygons;
}

TEST(GlyphRaster, MatchesThePlainModelExactly) {
    const ttf_fontinfo info = ttf_InitFont(support::fontBytes(), 0).value();
    const ttf_vmetrics metrics = ttf_GetFontVMetrics(info);
    ttf_workspace workspace;
    for (const float size : {7.0F, 14.0F, 48.0F}) {
        const float scale = size / (metrics.ascent - metrics.descent);
        for (const char32_t character : U"g@&8QBe%") {
            if (character == 0) continue;
            const uint32_t glyph = ttf_FindGlyphIndex(info, character);
            const ttf_placement placement{scale, scale, (character % 8) / 8.0F,
                                          (character / 8 % 8) / 8.0F};
            // The bitmap's box from the box stored with the glyph, each side rounded outward.
            const Box units = ttf_GetGlyphBox(info, glyph).value();
            const Box box{static_cast<int32_t>(std::floor(units.minX * scale + placement.shiftX)),
                          static_cast<int32_t>(std::floor(-units.maxY * scale + placement.shiftY)),
                          static_cast<int32_t>(std::ceil(units.maxX * scale + placement.shiftX)),
                          static_cast<int32_t>(std::ceil(-units.minY * scale + placement.shiftY))};
            ASSERT_EQ(ttf_GetGlyphBitmapBox(info, glyph, placement), box);

            OwnedImage<L8> ours(box.width(), box.height());
            ttf_MakeGlyphBitmapSubpixel(info, workspace, ours.toRef(), glyph, placement);
            const Vec<ttf_vertex> shape = ttf_GetGlyphShape(info, glyph);
            const OwnedImage<L8> expected = support::plainGlyphCoverage(
                polygonsOf(ttf_FlattenCurves(shape.span(), kFlatnessPixels / scale)), placement,
                box);
            EXPECT_EQ(support::differences(ours.toRef(), expected.toRef()), "")
                << "character " << uint32_t{character} << ", size " << size;
        }
    }
}

}  // namespace
}  // namespace ravok
