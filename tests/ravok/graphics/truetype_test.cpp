#include "ravok/graphics/truetype.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "ravok/graphics/truetype_outline.h"
#include "ravok/graphics/truetype_raster.h"
#include "support/images.h"
#include "support/small_font.h"

namespace ravok {
namespace {

using support::cmapTable;
using support::compositeGlyph;
using support::Contour;
using support::FontData;
using support::join;
using support::longs;
using support::rectangleContour;
using support::simpleGlyph;
using support::SmallFont;
using support::words;
using Shape = std::vector<ttf_vertex>;

constexpr auto kMove = ttf_vertex::Type::move;
constexpr auto kLine = ttf_vertex::Type::line;
constexpr auto kCurve = ttf_vertex::Type::curve;

/// A font file, and the reader's view of it.
struct OpenFont {
    explicit OpenFont(const SmallFont& font)
        : data(font.build()), info(ttf_InitFont(data, 0).value()) {}

    Shape shape(uint32_t glyph) const {
        const Vec<ttf_vertex> vertices = ttf_GetGlyphShape(info, glyph);
        return {vertices.begin(), vertices.end()};
    }

    OwnedImage<L8> render(uint32_t glyph, const ttf_placement& placement) const {
        const Box box = ttf_GetGlyphBitmapBox(info, glyph, placement);
        OwnedImage<L8> bitmap = support::randomImage<L8>(box.width(), box.height(), 1);
        ttf_workspace workspace;
        ttf_MakeGlyphBitmapSubpixel(info, workspace, bitmap.toRef(), glyph, placement);
        return bitmap;
    }

    FontData data;
    ttf_fontinfo info;
};

TEST(TrueType, FindsTheFontsOfACollection) {
    const FontData first = SmallFont{.advances = {11}}.build(20);
    const FontData second = SmallFont{.advances = {22}}.build(20 + first.size());
    FontData file =
        join({{'t', 't', 'c', 'f'}, longs({0x20000, 2, 20, 20 + first.size()}), first, second});
    for (const uint32_t index : {0, 1}) {
        const uint32_t offset = ttf_GetFontOffsetForIndex(file, index).value();
        EXPECT_EQ(ttf_GetGlyphAdvance(ttf_InitFont(file, offset).value(), 0), index == 0 ? 11 : 22);
    }
    EXPECT_FALSE(ttf_GetFontOffsetForIndex(file, 2));
    file[5] = 3;  // an unknown version
    EXPECT_FALSE(ttf_GetFontOffsetForIndex(file, 0));

    for (const FontData& single : {first, FontData{'1', 0, 0, 0}, FontData{'t', 'y', 'p', '1'},
                                   FontData{'O', 'T', 'T', 'O'}}) {
        EXPECT_EQ(ttf_GetFontOffsetForIndex(single, 0), 0U);
        EXPECT_FALSE(ttf_GetFontOffsetForIndex(single, 1));
    }
    EXPECT_FALSE(ttf_GetFontOffsetForIndex({}, 0));
}

TEST(TrueType, RefusesAFontWithoutItsTablesOrAUnicodeMap) {
    const auto readsWith = [](const char* name, const FontData& table) {
        return ttf_InitFont(SmallFont{.tables = {{name, table}}}.build(), 0).has_value();
    };
    for (const char* name : {"cmap", "loca", "head", "glyf", "hhea", "hmtx"}) {
        EXPECT_FALSE(readsWith(name, {})) << name;
    }
    EXPECT_TRUE(readsWith("maxp", {}));
    EXPECT_TRUE(readsWith("cmap", cmapTable(words({6}), 3, 10)));
    EXPECT_FALSE(readsWith("cmap", cmapTable(words({6}), 0, 1)));
    EXPECT_FALSE(readsWith("cmap", cmapTable(words({6}), 3, 0)));
    EXPECT_FALSE(readsWith("cmap", cmapTable(words({2}))));
}

TEST(TrueType, MapsCharactersInFiveFormats) {
    // Codes 10 to 12 by a delta, 20 to 22 through an array, and the closing segment.
    const FontData segments = join({
        words({4, 46, 0, 6, 4, 1, 2}),  // header
        words({12, 22, 0xFFFF, 0}),     // end codes, padding
        words({10, 20, 0xFFFF}),        // start codes
        words({-7, 100, 1}),            // deltas
        words({0, 4, 0}),               // range offsets
        words({5, 0, 6}),               // glyph array
    });
    const FontData groups = longs({40, 0, 2, 10, 12, 5, 0x1F600, 0x1F602, 70});
    const struct {
        FontData subtable;
        std::map<char32_t, uint32_t> glyphs;
    } cases[] = {
        {join({words({0, 10, 0}), {0, 7, 8, 200}}), {{1, 7}, {3, 200}, {4, 0}, {300, 0}}},
        {segments, {{9, 0}, {10, 3}, {12, 5}, {13, 0}, {0xFFFF, 0}, {0x1000A, 0}}},
        {segments, {{20, 105}, {21, 0}, {22, 106}}},
        {words({6, 14, 0, 50, 2, 300, 4}), {{49, 0}, {50, 300}, {51, 4}, {52, 0}}},
        {join({words({12, 0}), groups}), {{9, 0}, {12, 7}, {13, 0}, {0x1F601, 71}, {0x1F603, 0}}},
        {join({words({13, 0}), groups}), {{9, 0}, {12, 5}, {13, 0}, {0x1F601, 70}, {0x1F603, 0}}},
        {join({words({8, 0}), groups}), {{12, 0}}},
    };
    for (const auto& c : cases) {
        const OpenFont font({.tables = {{"cmap", cmapTable(c.subtable)}}});
        for (const auto& [code, glyph] : c.glyphs) {
            EXPECT_EQ(ttf_FindGlyphIndex(font.info, code), glyph)
                << "format " << +c.subtable[1] << ", code " << uint32_t{code};
        }
    }
}

TEST(TrueType, KernsOnlyFromAHorizontalPairTable) {
    for (const int coverage : {1, 0, 5, 0x201}) {  // horizontal pairs in format 0 only
        const FontData header = words({0, 1, 0, 26, coverage, 2, 0, 0, 0});
        const FontData pairs = words({1, 2, -3, 2, 1, 4, 2, 2, 7});  // the last beyond the count
        const OpenFont font({.tables = {{"kern", join({header, pairs})}}});
        EXPECT_EQ(ttf_GetCodepointKernAdvance(font.info, 'a', 'b'), coverage == 1 ? -3 : 0);
        EXPECT_EQ(ttf_GetCodepointKernAdvance(font.info, 'b', 'a'), coverage == 1 ? 4 : 0);
        EXPECT_EQ(ttf_GetCodepointKernAdvance(font.info, 'b', 'b'), 0);
    }
}

TEST(TrueType, LocatesGlyphsByShortAndLongOffsets) {
    for (const bool longOffsets : {false, true}) {
        const FontData glyph = simpleGlyph({rectangleContour(-1, -2, 3, 4)});
        const OpenFont font(
            {.glyphs = {glyph, {}, glyph}, .advances = {5, 6}, .longOffsets = longOffsets});
        EXPECT_EQ(ttf_GetGlyphBox(font.info, 2), (Box{-1, -2, 3, 4}));
        EXPECT_EQ(ttf_GetGlyphAdvance(font.info, 2), 6);
        for (const uint32_t blank : {1, 3}) {
            EXPECT_FALSE(ttf_GetGlyphBox(font.info, blank));
            EXPECT_TRUE(font.shape(blank).empty());
        }
    }
    // No offsets of a third kind are known: long ones behind that format's number are not read.
    const OpenFont unknown({.glyphs = {simpleGlyph({rectangleContour(-1, -2, 3, 4)})},
                            .longOffsets = true,
                            .tables = {{"head", join({FontData(50), words({2, 0})})}}});
    EXPECT_FALSE(ttf_GetGlyphBox(unknown.info, 0));
}

TEST(TrueTypeOutline, StartsAndClosesEveryContourOnTheCurve) {
    const struct {
        Contour contour;
        Shape shape;
    } cases[] = {
        {{{0, 0}, {0, 9}, {9, 9, false}}, {{kMove, 0, 0}, {kLine, 0, 9}, {kCurve, 0, 0, 9, 9}}},
        {{{0, 0, false}, {0, 8}, {8, 8}}, {{kMove, 0, 8}, {kLine, 8, 8}, {kCurve, 0, 8, 0, 0}}},
        {{{0, 0, false}, {0, -5, false}, {8, 0, false}},
         {{kMove, 0, -3}, {kCurve, 4, -3, 0, -5}, {kCurve, 4, 0, 8, 0}, {kCurve, 0, -3, 0, 0}}},
        {{{3, 3, false}}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OpenFont({.glyphs = {simpleGlyph({c.contour})}}).shape(0), c.shape);
    }
}

/// The box around the points of a shape made of moves and lines.
Box boxOf(const Shape& shape) {
    Box box{shape[0].x, shape[0].y, shape[0].x, shape[0].y};
    for (const ttf_vertex& vertex : shape) {
        box = {std::min<int32_t>(box.minX, vertex.x), std::min<int32_t>(box.minY, vertex.y),
               std::max<int32_t>(box.maxX, vertex.x), std::max<int32_t>(box.maxY, vertex.y)};
    }
    return box;
}

// Each composite here has a stored box of zeros, which its outline box must not take.
TEST(TrueTypeOutline, PlacesTheComponentsOfAComposite) {
    constexpr int kOne = 1 << 14;
    const auto stroke = [](int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
        return Shape{{kMove, x0, y0}, {kLine, x1, y1}, {kLine, x0, y0}};
    };
    // Each record is: flags, glyph, arguments, matrix. It follows a copy of glyph 1 left in place.
    const struct {
        const char* name;
        FontData record;
        Shape shape;
    } cases[] = {
        {"byte offsets", words({0x02, 1, 0xFE03}), stroke(2, 11, 18, 43)},
        {"word offsets", words({0x03, 1, -300, 400}), stroke(-296, 408, -280, 440)},
        {"scale", words({0x0B, 1, 10, 0, kOne / 2}), stroke(12, 4, 20, 20)},
        {"scaled offsets", words({0x80B, 1, 10, 0, kOne / 2}), stroke(7, 4, 15, 20)},
        {"two scales", words({0x42, 1, 0, -kOne, kOne / 4}), stroke(-4, 2, -20, 10)},
        {"quarter turn", words({0x82, 1, 0, 0, kOne, -kOne, 0}), stroke(-8, 4, -40, 20)},
        {"point 0 on point 1", words({0x00, 1, 0x0100}), stroke(20, 40, 36, 72)},
        {"nested", words({0x03, 2, 1, 1}), stroke(105, 9, 121, 41)},
        {"blank", words({0x02, 0, 0}), {}},
    };
    for (const auto& c : cases) {
        const OpenFont font({.glyphs = {{},
                                        simpleGlyph({{{4, 8}, {20, 40}}}),
                                        compositeGlyph(words({0x03, 1, 100, 0})),
                                        compositeGlyph(join({words({0x22, 1, 0}), c.record}))}});
        Shape expected = stroke(4, 8, 20, 40);
        for (const ttf_vertex& vertex : c.shape) expected.push_back(vertex);
        EXPECT_EQ(font.shape(3), expected) << c.name;
        EXPECT_EQ(ttf_GetGlyphOutlineBox(font.info, 3), boxOf(expected)) << c.name;
    }
}

TEST(TrueTypeOutline, HalvesCurvesUntilTheyAreFlat) {
    // The middle of this parabola is 32 from its chord, and each halving quarters that.
    const Shape parabola = {{kMove, 0, 0}, {kCurve, 128, 0, 64, 64}, {kMove, 1, 1}};
    const ttf_polygons polygons = ttf_FlattenCurves(parabola, 2.5F);
    ASSERT_EQ(polygons.contourLengths.size(), 2U);
    ASSERT_EQ(polygons.contourLengths[0], 5U);
    for (const ttf_point& point : polygons.points.span().first(5)) {
        EXPECT_EQ(point.y, point.x * (128 - point.x) / 128);
    }
    EXPECT_EQ(ttf_FlattenCurves(parabola, 0).contourLengths[0], (1U << 17) + 1);
}

TEST(TrueTypeRaster, FillsByTheNonZeroRule) {
    Contour hole = rectangleContour(1, 1, 2, 2);
    std::reverse(hole.begin(), hole.end());
    const OpenFont font({.glyphs = {simpleGlyph({rectangleContour(0, 0, 4, 3),
                                                 rectangleContour(3, 0, 600, 3), hole})}});
    OwnedImage<L8> expected = support::filledImage(600, 3, L8{255});
    expected(1, 1) = L8{0};
    EXPECT_EQ(support::differences(font.render(0, {1, 1, 0, 0}).toRef(), expected.toRef()), "");
}

TEST(TrueTypeRaster, SamplesLowGlyphsMoreFinely) {
    const OpenFont font({.glyphs = {simpleGlyph({rectangleContour(0, 0, 2, 6)}),
                                    simpleGlyph({rectangleContour(0, 0, 2, 7)})}});
    const OwnedImage<L8> sevenRows = font.render(0, {1, 1, 0.5F, 0.25F});
    EXPECT_EQ(sevenRows(1, 0).l, 11 * 17);  // 11 of 15 scanlines lie below 0.25
    EXPECT_EQ(sevenRows(0, 1).l, 15 * 8);
    const OwnedImage<L8> eightRows = font.render(1, {1, 1, 0.5F, 0.25F});
    EXPECT_EQ(eightRows(1, 0).l, 4 * 51);
    EXPECT_EQ(eightRows(2, 1).l, 5 * 25);
}

// It asserts nothing of its own: the address and undefined-behaviour sanitizers watch every read.
TEST(TrueTypeRaster, DamagedBytesAndComponentsThatIncludeThemselvesPassTheSanitizers) {
    const FontData intact =
        SmallFont{.glyphs = {simpleGlyph({{{0, 0}, {0, 9, false}, {9, 9}}}),
                             compositeGlyph(words({0x22, 1, 0, 0x2A, 0, 1, 9000, 0x00, 0, 1}))}}
            .build();
    OwnedImage<L8> bitmap(12, 12);
    ttf_workspace workspace;
    for (size_t i = 0; i < intact.size(); ++i) {
        FontData damaged = intact;
        damaged[i] ^= 0x83;
        const std::optional<ttf_fontinfo> info = ttf_InitFont(damaged, 0);
        if (!info) continue;
        for (const uint32_t glyph : {0U, ttf_FindGlyphIndex(*info, 'a')}) {
            ttf_MakeGlyphBitmapSubpixel(*info, workspace, bitmap.toRef(), glyph, {1, 1, 0, 0});
        }
    }
}

}  // namespace
}  // namespace ravok
