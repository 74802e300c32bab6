#include "rarez/image.h"

#include <gtest/gtest.h>

#include "rarez/storage.h"
#include "support/pictures.h"

namespace rarez {
namespace {

using enum PixelType;
using support::Bytes;

Image randomPicture(PixelType type, int width, int height) {
    return support::makePicture(type, width, height,
                                support::randomBytes(width * height * pixelTypeSize(type), 1));
}

TEST(LoadFlags, ChangeOnlyWhatTheyName) {
    const struct {
        PixelType decoded;
        int flags;
        PixelType expected;
    } cases[] = {
        {gray16, 0x21A0C00, rgba8},
        {rgbaPremul16, loadNotPremultiplied | loadForce8Bit, rgba8},
        {rgbaPremulF32, loadForceGray | loadForceAlpha, grayAlphaPremulF32},
        {grayAlphaPremul8, loadForceRgb | loadDropAlpha | loadForceFloat32, rgbF32},
        {rgb8, loadPremultiplied, rgb8},
        {gray8, loadForceAlpha | loadPremultiplied | loadForce16Bit, grayAlphaPremul16},
        {none, loadForceRgb, none},
        {rgb8, loadPremultiplied | loadNotPremultiplied, none},
        {rgb8, loadForceGray | loadForceRgb, none},
        {rgb8, loadForceAlpha | loadDropAlpha, none},
        {rgb8, loadForce8Bit | loadForceFloat32, none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(applyLoadFlags(c.decoded, c.flags), c.expected) << c.flags;
}

TEST(PixelStorage, PadsRowsAndLeavesTheLeadingBytesFree) {
    // Groups of 4, a border of 1 and rows at multiples of 16: (1 + 5 + 3) * 3 rounds up to 32.
    const auto storage = allocatePixelStorage(rgb8, 2, 5, 4, 0x2 | 0x80 | 0x40, 100);
    ASSERT_TRUE(storage);
    EXPECT_EQ(storage->pitch, 32);
    EXPECT_EQ(storage->layerOffset, 32 * 6);
    EXPECT_GE(storage->data - storage->block.data(), 100 + 32 + 3);
}

TEST(PixelStorage, RefusesWhatIsBeyondTheLimits) {
    constexpr int kSide = kMaxImageSide;
    const std::array<int, 3> cases[] = {
        {1, kSide + 1, 1},       {1, 1, kSide + 1}, {1, -1, 1},
        {4194304, 1, 1},         {1, kSide, 129},   {2, 1 << 14, 1 << 13},
        {1 << 12, kSide, kSide},
    };
    for (const auto& [layers, width, height] : cases) {
        EXPECT_FALSE(allocatePixelStorage(rgbaF32, layers, width, height, 0))
            << layers << " of " << width << " x " << height;
    }
}

TEST(Image, KeepsThePromisesOfEveryLayout) {
    constexpr int kWidth = 5;
    constexpr int kHeight = 3;
    for (uint16_t constraints = 0; constraints < layoutTopDown; ++constraints) {
        SCOPED_TRACE(constraints);
        Image image = randomPicture(rgb8, kWidth, 2 * kHeight);
        const Bytes pixels = support::pixelsOf(image);
        image.height = kHeight;
        image.layerCount = 2;
        image.layerOffset = kHeight * image.pitch;
        ASSERT_TRUE(image.convertTo(rgb8, constraints));
        ASSERT_EQ(support::pixelsOf(image), pixels);

        const int multiple = 1 << (constraints & 3);
        const int trailing = (1 << (constraints >> 2 & 3)) - 1;
        const int alignment = 1 << (constraints >> 4 & 7);
        const int border = constraints >> 7 & 3;
        const int readable = std::max(
            {kWidth + trailing, kWidth + border, (kWidth + multiple - 1) / multiple * multiple});
        ASSERT_EQ(image.pitch < 0, (constraints & layoutBottomUp) != 0);
        for (const uint8_t* row : {image.row(-border, 0), image.row(kHeight - 1 + border, 0),
                                   image.row(-border, 1), image.row(kHeight - 1 + border, 1)}) {
            ASSERT_EQ(reinterpret_cast<uintptr_t>(row) % alignment, 0U);
            ASSERT_GE(row - 3 * border, image.allocation.data());
            ASSERT_LE(row + 3 * readable, image.allocation.data() + image.allocation.size());
        }
    }
}

TEST(Image, SeesWhichConstraintsItsStorageMeets) {
    alignas(128) uint8_t memory[256];
    const struct {
        int offset, width, pitch, layerCount, layerOffset;
        uint16_t expected;
    } cases[] = {
        {0, 5, 20, 1, 0, 0x20 | layoutTopDown | layoutGapless},
        {2, 6, 24, 1, 0, 0x1 | 0x10 | layoutTopDown | layoutGapless},
        {0, 5, 32, 2, 64, 0x2 | 0x8 | 0x50 | layoutTopDown | layoutGapless},
        {0, 5, 24, 2, 96, 0x1 | 0x4 | 0x30 | layoutTopDown},
        {128, 1, -32, 1, 0, 0x3 | 0xC | 0x50 | layoutBottomUp},
        {0, 0, 0, 1, 0, 0x3 | 0x70 | layoutBottomUp | layoutTopDown | layoutGapless},
    };
    for (const auto& c : cases) {
        Image image;
        image.type = rgba8;
        image.data = memory + c.offset;
        image.width = c.width;
        image.height = 2;
        image.layerCount = c.layerCount;
        image.pitch = c.pitch;
        image.layerOffset = c.layerOffset;
        EXPECT_EQ(image.getAdHocLayoutConstraints(), c.expected) << c.pitch;
    }
}

TEST(Image, CopiesOnlyWhenItMust) {
    Image image = randomPicture(rgba8, 8, 2);
    const uint8_t* data = image.data;
    EXPECT_TRUE(image.convertTo(rgba8, layoutTopDown | layoutGapless | layoutMultiplicityMask));
    image.height = 0;
    EXPECT_TRUE(image.convertTo(grayF32));
    EXPECT_EQ(image.data, data);
    EXPECT_EQ(image.type, grayF32);

    Image fresh;
    EXPECT_STREQ(fresh.errorMessage, "Uninitialized image");
    EXPECT_TRUE(fresh.convertTo(rgb16, layoutBottomUp));
    EXPECT_EQ(fresh.type, rgb16);
    EXPECT_FALSE(fresh.allocation);
}

TEST(Image, AFailedConversionKeepsTheStorage) {
    const struct {
        PixelType target;
        int width, layerCount;
        const char* message;
    } cases[] = {
        {none, 2, 1, "Unsupported image pixel type conversion"},
        {gray8, 2, 0, "Unsupported image pixel type conversion"},
        {gray8, kMaxImageSide + 1, 1, "Out of memory"},
    };
    for (const auto& c : cases) {
        Image image = randomPicture(rgba8, 2, 2);
        image.width = c.width;
        image.layerCount = c.layerCount;
        EXPECT_FALSE(image.convertTo(c.target, layoutBottomUp));
        EXPECT_STREQ(image.errorMessage, c.message);
        EXPECT_EQ(image.type, none);
        EXPECT_EQ(image.data, image.allocation.data());
    }
}

}  // namespace
}  // namespace rarez
