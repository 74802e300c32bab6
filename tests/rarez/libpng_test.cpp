// Both directions against libpng.

#include <gtest/gtest.h>

#include <tuple>

#include "rarez/codecs/png/format.h"
#include "rarez/codecs/png/png.h"
#include "rarez/plugin.h"
#include "support/libpng_rival.h"
#include "support/pictures.h"

namespace rarez {
namespace {

using png::ColourType;
using support::Bytes;
using support::pixelsOf;
using support::PngContent;
using support::PngTarget;

/// The type that a file decodes to without load flags: the file's samples, with alpha where the
/// file gives transparency, and a palette resolved to its colours.
PixelType naturalType(const PngContent& content) {
    using enum PixelType;
    const bool isTransparent = !content.paletteAlpha.empty() || !content.colourKey.empty();
    const struct {
        ColourType colourType;
        bool isTransparent;
        PixelType narrow, wide;
    } kTypes[] = {
        {ColourType::gray, false, gray8, gray16},
        {ColourType::gray, true, grayAlpha8, grayAlpha16},
        {ColourType::palette, false, rgb8, none},
        {ColourType::palette, true, rgba8, none},
        {ColourType::grayAlpha, false, grayAlpha8, grayAlpha16},
        {ColourType::rgb, false, rgb8, rgb16},
        {ColourType::rgb, true, rgba8, rgba16},
        {ColourType::rgba, false, rgba8, rgba16},
    };
    for (const auto& row : kTypes) {
        if (int(row.colourType) == content.colourType && row.isTransparent == isTransparent) {
            return content.depth == 16 ? row.wide : row.narrow;
        }
    }
    ADD_FAILURE() << "No type for colour type " << content.colourType;
    return none;
}

void expectSameAsLibpng(const PngContent& content) {
    const Bytes file = support::libpngEncode(content);
    for (const auto& [target, flags, type] :
         {std::tuple{PngTarget::natural, 0, naturalType(content)},
          {PngTarget::rgba8, kLoadRgba8, PixelType::rgba8}}) {
        const Image actual = support::loadPicture(file, flags);
        EXPECT_EQ(actual.type, type);
        EXPECT_EQ(actual.width, content.width);
        EXPECT_EQ(actual.height, content.height);
        EXPECT_TRUE(pixelsOf(actual) == support::libpngDecode(file, target).pixels);
    }
}

PngContent randomContent(ColourType type, int depth, int width, int height) {
    const size_t rowSize = (width * png::channelsOf(type) * depth + 7) / 8;
    PngContent content;
    content.width = width;
    content.height = height;
    content.colourType = int(type);
    content.depth = depth;
    content.rows = support::randomBytes(rowSize * height, width);
    if (type == ColourType::palette) content.palette = support::randomBytes(3 << depth, 1);
    return content;
}

/// Makes some of the palette translucent, or the colour of the first pixel transparent.
void addTransparency(PngContent& content) {
    const auto type = ColourType(content.colourType);
    if (type == ColourType::palette) {
        content.paletteAlpha = support::randomBytes(1 << (content.depth - 1), 2);
    } else if (type == ColourType::gray || type == ColourType::rgb) {
        for (int c = 0; c < png::channelsOf(type); ++c) {
            content.colourKey.push_back(content.depth == 16
                                            ? readBigEndian16(&content.rows[2 * c])
                                            : content.rows[c] >> (8 - content.depth));
        }
    }
}

TEST(Libpng, WeReadEveryColourTypeDepthFilterAndInterlacing) {
    const std::pair<ColourType, std::vector<int>> kinds[] = {
        {ColourType::gray, {1, 2, 4, 8, 16}}, {ColourType::palette, {1, 2, 4, 8}},
        {ColourType::grayAlpha, {8, 16}},     {ColourType::rgb, {8, 16}},
        {ColourType::rgba, {8, 16}},
    };
    // The small ones leave some of the seven passes empty.
    const std::pair<int, int> sizes[] = {{1, 1}, {1, 9}, {3, 2}, {9, 1}, {37, 19}};
    for (const auto& [type, depths] : kinds) {
        for (const int depth : depths) {
            for (const auto& [width, height] : sizes) {
                for (int variant = 0; variant < 10; ++variant) {
                    SCOPED_TRACE(testing::Message() << int(type) << "/" << depth << ", " << width
                                                    << " x " << height << ", variant " << variant);
                    PngContent content = randomContent(type, depth, width, height);
                    content.filter = variant % 5;
                    content.interlaced = variant >= 5;
                    if (variant % 2 == 1) addTransparency(content);
                    expectSameAsLibpng(content);
                }
            }
        }
    }
}

TEST(Libpng, WeReadItsLargerFiles) {
    expectSameAsLibpng(support::pngContentOf(support::photograph(200, 150)));
    expectSameAsLibpng(support::pngContentOf(support::knobStrip(64, 12)));
}

TEST(Libpng, ReadsOurFilesOfEveryTypeTopDownOrBottomUp) {
    using enum PixelType;
    // The default, stored blocks, the fast path, the slowest level and unfiltered rows.
    const int saveFlags[] = {0, 0 + 1, 1 + 1, 10 + 1, kSaveUnfiltered};
    // The colour type and depth that each type is written with.
    const std::tuple<PixelType, ColourType, int> kTypes[] = {
        {gray8, ColourType::gray, 8},
        {gray16, ColourType::gray, 16},
        {grayAlpha8, ColourType::grayAlpha, 8},
        {grayAlpha16, ColourType::grayAlpha, 16},
        {rgb8, ColourType::rgb, 8},
        {rgb16, ColourType::rgb, 16},
        {rgba8, ColourType::rgba, 8},
        {rgba16, ColourType::rgba, 16},
    };
    for (const auto& [type, colourType, depth] : kTypes) {
        for (const uint16_t layout : {layoutTopDown, layoutBottomUp}) {
            // The same bytes for each type, so that the halves of a 16-bit sample differ.
            Image image = support::makePicture(type, 31, 20, pixelsOf(support::knobStrip(32, 2)));
            ASSERT_TRUE(image.convertTo(type, layout));
            ASSERT_EQ(image.pitch < 0, layout == layoutBottomUp);
            for (const int flags : saveFlags) {
                MemoryStream stream;
                ASSERT_TRUE(pluginFor(ImageFormat::PNG).save(image, stream, 0, flags));

                const support::LibpngPicture read =
                    support::libpngDecode(stream.bytes(), PngTarget::natural);
                EXPECT_EQ(read.colourType, int(colourType));
                EXPECT_EQ(read.depth, depth);
                EXPECT_TRUE(read.pixels == pixelsOf(image))
                    << int(type) << ", layout " << layout << ", flags " << flags;
            }
        }
    }
}

}  // namespace
}  // namespace rarez
