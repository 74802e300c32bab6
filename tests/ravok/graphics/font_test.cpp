#include "ravok/graphics/font.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ravok/graphics/utf8.h"
#include "support/allocation_counter.h"
#include "support/font.h"
#include "support/images.h"
#include "support/small_font.h"

namespace ravok {
namespace {

using support::rectangleContour;
using support::simpleGlyph;

constexpr auto kLeft = HorizontalAlignment::left;
constexpr auto kBaseline = VerticalAlignment::baseline;
constexpr RGBA8 kInk{255, 100, 40, 77};
constexpr float kUnitSize = 100;

/// "a" and "b" are blocks, with a kerning of -2 for "ab"; any other character is blank.
class BlockFont : public testing::Test {
protected:
    const support::FontData data_ =
        support::SmallFont{
            .glyphs = {{},
                       simpleGlyph({rectangleContour(1, 0, 7, 5)}),
                       simpleGlyph({rectangleContour(0, -2, 3, 2)})},
            .advances = {4, 10, 6},
            .tables = {{"kern", support::words({0, 1, 0, 20, 1, 1, 0, 0, 0, 1, 2, -2})}},
        }
            .build();
    const Font font_{data_};
};

TEST(Utf8, GivesOneReplacementForEachMalformedSequence) {
    const struct {
        std::string_view text;
        std::u32string_view characters;
    } cases[] = {
        {"a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB9", U"a\u00E9\u20AC\U0001F3B9"},
        {"\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
         U"\u0080\u0800\U00010000\U0010FFFF"},          // the smallest of each length; the last
        {"\xED\x9F\xBF\xEE\x80\x80", U"\uD7FF\uE000"},  // around the surrogates
        {"\x80z\xF8\x88\xFF", U"\uFFFDz\uFFFD\uFFFD\uFFFD"},  // no lead byte
        {"\xE2\x82z\xF0\x9F", U"\uFFFDz\uFFFD"},              // cut short
        {"\xE2\x82\xC3\xA9", U"\uFFFD\u00E9"},                // cut short by a new lead byte
        {"\xC0\xAF\xC1\xBF\xE0\x9F\xBF\xF0\x8F\xBF\xBF",
         U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // longer than needed
        {"\xED\xA0\x80\xED\xBF\xBF\xF4\x90\x80\x80",
         U"\uFFFD\uFFFD\uFFFD"},  // a surrogate; beyond Unicode
    };
    for (const auto& c : cases) {
        std::u32string decoded;
        for (std::string_view rest = c.text; !rest.empty();) decoded += takeCodepoint(rest);
        EXPECT_TRUE(decoded == c.characters) << testing::PrintToString(c.text);
    }
}

TEST_F(BlockFont, LaysOutWithKerningSpacingAndEighthsOfAPixel) {
    std::vector<PlacedCharacter> placed;
    font_.iterateCharacterPositions(
        "ab\xC3\xA9"
        "a",
        kUnitSize, 0.3F, 0.05F, 0.5F, [&](const PlacedCharacter& c) { placed.push_back(c); });
    const struct {
        Box box;
        float xShift;
    } expected[] = {
        {{1, -5, 7, 1}, 0},        // the pen is at 0.05
        {{8, -2, 12, 3}, 0.375F},  // 8.35
        {{14, 0, 14, 0}, 0.625F},  // 14.65
        {{20, -5, 26, 1}, 1},      // 18.95
    };
    ASSERT_EQ(placed.size(), std::size(expected));
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(placed[i].index, i);
        EXPECT_EQ(placed[i].box, expected[i].box) << i;
        EXPECT_EQ(placed[i].key.xShift, expected[i].xShift) << i;
        EXPECT_EQ(placed[i].key.yShift, 0.5F);
    }
}

TEST_F(BlockFont, RoundsEachShiftToTheNearestEighthWithHalvesUp) {
    for (const auto& rounding :
         {std::pair{0.3125F, 0.375F}, {0.5625F, 0.625F}, {0.9375F, 1.0F}, {0.0625F, 0.125F}}) {
        const auto [fraction, shift] = rounding;
        PlacedCharacter placed{};
        font_.iterateCharacterPositions("a", kUnitSize, 0, fraction, fraction,
                                        [&](const PlacedCharacter& c) { placed = c; });
        EXPECT_EQ(placed.key.xShift, shift) << fraction;
        EXPECT_EQ(placed.key.yShift, shift) << fraction;
    }
}

TEST_F(BlockFont, MeasuresBlanksToo) {
    EXPECT_EQ(font_.measureText("", kUnitSize, 0), Box{});
    EXPECT_EQ(font_.measureText("a", 2 * kUnitSize, 0), (Box{2, -10, 14, 0}));
    EXPECT_EQ(font_.measureText("ab", 2 * kUnitSize, 0), (Box{2, -10, 22, 4}));  // kerned by -4
    // The second "a" stands on pixel -3, shifted by 6/8, as its pen is at -2.3.
    EXPECT_EQ(font_.measureText("aa", kUnitSize, -12.3F), (Box{-2, -5, 7, 0}));
    EXPECT_EQ(font_.measureText("   ", kUnitSize, 1), (Box{0, 0, 10, 0}));
    EXPECT_EQ(font_.measureText(" b ", kUnitSize, 0), (Box{0, -2, 10, 2}));
}

TEST_F(BlockFont, TakesTheXHeightFromItsXOrElseItsAscender) {
    EXPECT_EQ(font_.xHeight(50), 40);
    support::SmallFont withX;
    withX.glyphs.resize('x' - 'a' + 2);
    withX.glyphs.back() = simpleGlyph({rectangleContour(0, -2, 5, 46)});
    EXPECT_EQ(Font(withX.build()).xHeight(50), 23);
}

TEST_F(BlockFont, AlignsAndClipsTheText) {
    const struct {
        HorizontalAlignment horizontal;
        VerticalAlignment vertical;
        float x, y;
        Box ink;
    } cases[] = {
        {kLeft, kBaseline, 10, 10, {11, 5, 17, 10}},
        {kLeft, VerticalAlignment::top, 10, 10, {11, 10, 17, 15}},
        {HorizontalAlignment::center, VerticalAlignment::center, 10, 10, {7, 7, 13, 12}},
        {kLeft, kBaseline, -3, 2, {0, 0, 4, 2}},
        // A position left of or above the surface stands on the pixel below it, not the one
        // nearer zero: floor(-3.95) = -4 puts the block on -3 to 3, floor(-2.95) = -3 its top on
        // -3.
        {kLeft, VerticalAlignment::top, -3.95F, -2.95F, {0, 0, 3, 2}},
        {kLeft, kBaseline, 16, 23, {17, 18, 20, 20}},
        {kLeft, kBaseline, 40, 10, {}},
        {kLeft, kBaseline, 1e30F, 10, {}},
        {kLeft, kBaseline, 10, NAN, {}},
        // Infinite or not a number: nothing, rather than the text at an edge of the surface.
        {kLeft, kBaseline, INFINITY, 10, {}},
        {kLeft, VerticalAlignment::top, 10, INFINITY, {}},
        {HorizontalAlignment::center, VerticalAlignment::center, 10, INFINITY, {}},
        {HorizontalAlignment::center, VerticalAlignment::top, -INFINITY, NAN, {}},
    };
    for (const auto& c : cases) {
        // The surface lies inside a larger image, whose margin must stay untouched.
        OwnedImage<RGBA8> image = support::filledImage(30, 30, RGBA8{});
        OwnedImage<RGBA8> expected = support::copyOf(image.toRef());
        expected.toRef().crop(c.ink.translate(5, 5)).fillAll({254, 100, 40, 77});
        fillText(image.toRef().crop({5, 5, 25, 25}), font_, "a", kUnitSize, 0, kInk, c.x, c.y,
                 c.horizontal, c.vertical);
        EXPECT_EQ(support::differences(image.toRef(), expected.toRef()), "") << c.x << ", " << c.y;
    }
}

// Sizes whose glyphs would not fit in memory draw nothing rather than stop the process.
TEST_F(BlockFont, DrawsNothingAtAnImpossibleSize) {
    OwnedImage<RGBA8> image = support::filledImage(20, 20, RGBA8{});
    for (const float size : {0.0F, -100.0F, NAN, INFINITY, -INFINITY, 1e30F, 1e6F}) {
        fillText(image.toRef(), font_, "ab", size, 0, kInk, 10, 10, kLeft, kBaseline);
    }
    EXPECT_EQ(support::differences(image.toRef(), support::filledImage(20, 20, RGBA8{}).toRef()),
              "");
}

TEST(Font, BlendsEachGlyphByItsCoverage) {
    const Font font(support::fontBytes());
    const ttf_fontinfo info = ttf_InitFont(support::fontBytes(), 0).value();
    OwnedImage<RGBA8> image = support::randomImage<RGBA8>(120, 40, 1);
    OwnedImage<RGBA8> expected = support::copyOf(image.toRef());
    const std::string_view text = "W1g %ii";
    // One font draws them all: its cache must tell apart glyphs that differ in one of their
    // shifts or in their size, and only the parts inside the image may be blended.
    const struct {
        float x, y, size;
    } placements[] = {
        {3.25F, 28.5F, 31},   {3.25F, 28.75F, 31},  // a quarter of a pixel apart vertically
        {70.625F, 38.5F, 31},                       // horizontally, and past the right and bottom
        {20.25F, 30.5F, 17},  {-5.75F, 9.5F, 31},   // another size; over the left and top
    };
    for (const auto& placement : placements) {
        const auto x0 = static_cast<int32_t>(std::floor(placement.x));
        const auto y0 = static_cast<int32_t>(std::floor(placement.y));
        font.iterateCharacterPositions(
            text, placement.size, 0.7F, placement.x - x0, placement.y - y0,
            [&](const PlacedCharacter& c) {
                GlyphCache fresh(info);
                const ImageRef<const L8> glyph =
                    fresh.requestGlyph(c.key, c.box.width(), c.box.height());
                for (int32_t y = 0; y < glyph.h; ++y) {
                    for (int32_t x = 0; x < glyph.w; ++x) {
                        const auto mix = [v = glyph(x, y).l](int ink, int old) {
                            return static_cast<uint8_t>((old * (255 - v) + ink * v + 128) / 256);
                        };
                        const int32_t px = x0 + c.box.minX + x;
                        const int32_t py = y0 + c.box.minY + y;
                        if (!image.bounds().contains(px, py)) continue;
                        RGBA8& p = expected(px, py);
                        p = {mix(kInk.r, p.r), mix(kInk.g, p.g), mix(kInk.b, p.b), kInk.a};
                    }
                }
            });
        fillText(image.toRef(), font, text, placement.size, 0.7F, kInk, placement.x, placement.y,
                 kLeft, kBaseline);
    }
    EXPECT_EQ(support::differences(image.toRef(), expected.toRef()), "");
}

/// Draws enough sizes and positions to split the cache's nodes several times.
void drawSampler(const Font& font, ImageRef<RGBA8> surface) {
    for (int32_t i = 0; i < 12; ++i) {
        fillText(surface, font, "-12.5 dB 12050 hz", 13 + i, 1, kInk, i * 0.3F, 20, kLeft,
                 kBaseline);
    }
}

TEST(Font, AllocatesNothingOnceItsGlyphsAreCached) {
    const Font font(support::fontBytes());
    OwnedImage<RGBA8> image = support::filledImage(150, 30, RGBA8{});
    drawSampler(font, image.toRef().crop({}));  // glyphs outside the surface are cached as well
    const support::AllocationCounter allocations;
    drawSampler(font, image.toRef());
    EXPECT_EQ(allocations.onThisThread(), 0U);
}

TEST(Font, DrawsFromSeveralThreadsAtOnce) {
    OwnedImage<RGBA8> expected = support::filledImage(150, 30, RGBA8{});
    drawSampler(Font(support::fontBytes()), expected.toRef());

    const Font font(support::fontBytes());
    const auto draw = [&] {
        OwnedImage<RGBA8> image = support::filledImage(150, 30, RGBA8{});
        drawSampler(font, image.toRef());
        EXPECT_EQ(support::differences(image.toRef(), expected.toRef()), "");
    };
    std::thread threads[] = {std::thread(draw), std::thread(draw), std::thread(draw)};
    for (std::thread& thread : threads) thread.join();
}

TEST(FontDeathTest, StopsOnBytesThatAreNoFont) {
    EXPECT_DEATH(Font{support::fontBytes().subspan(1)}, "font cannot be read");
    EXPECT_DEATH(Font{support::fontBytes().first(100)}, "font cannot be read");
}

}  // namespace
}  // namespace ravok
