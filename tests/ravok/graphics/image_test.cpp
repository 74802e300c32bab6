#include "ravok/graphics/image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "rarez/image.h"
#include "support/allocation_counter.h"
#include "support/images.h"

namespace ravok {
namespace {

/// The image with its border of `border` pixels and `trailing` more on the right.
ImageRef<L16> withBorder(OwnedImage<L16>& image, int32_t border, int32_t trailing) {
    const ImageRef<L16> inner = image.toRef();
    return {inner.w + 2 * border + trailing, inner.h + 2 * border, inner.pitch,
            inner.row(-border) - border};
}

TEST(Blend, TruncatesAndKeepsBothEndsExact) {
    EXPECT_EQ(blendColor(RGBA8{255, 0, 7, 255}, RGBA8{0, 255, 7, 0}, 128),
              (RGBA8{128, 127, 7, 128}));
    EXPECT_EQ(blendColor(RGBA8{1, 2, 3, 4}, RGBA8{9, 8, 7, 6}, 0), (RGBA8{9, 8, 7, 6}));
    EXPECT_EQ(blendColor(RGBA8{1, 2, 3, 4}, RGBA8{9, 8, 7, 6}, 255), (RGBA8{1, 2, 3, 4}));
    EXPECT_EQ(blendColor(L16{65535}, L16{65535}, 12345), L16{65535});
    EXPECT_EQ(blendColor(L16{65535}, L16{0}, 40000), L16{40000});
}

TEST(ImageRef, ACropSharesItsParentsPixels) {
    OwnedImage<L8> image = support::filledImage(5, 4, L8{0});
    image.toRef().crop({1, 1, 5, 4}).crop({1, 0, 3, 2}).fillAll(L8{9});
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 5; ++x) {
            EXPECT_EQ(image(x, y).l, (Box{2, 1, 4, 3}.contains(x, y) ? 9 : 0)) << x << ", " << y;
        }
    }
}

TEST(OwnedImage, LaysOutBordersTrailingPixelsAndAlignedRows) {
    OwnedImage<L16> depth;
    depth.size(5, 3, 1, 1, 1);
    EXPECT_EQ(depth.toRef().pitch, 16);
    withBorder(depth, 1, 1).fillAll(L16{1});  // the address sanitizer watches the block's ends

    OwnedImage<RGBA8> color;
    color.size(10, 2, 0, 16, 3);
    EXPECT_EQ(color.toRef().pitch, 64);
    color.size(10, 2, 1, 64, 0);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(color.toRef().pixels) % 64, 0U);
    color.toRef().row(2)[10] = RGBA8{};

    color.size(7, 0);
    EXPECT_EQ(color.toRef().pitch, 28);
    EXPECT_TRUE(color.bounds().empty());
}

/// Where the layout puts its first pixel, and how large a block it asks for.
struct Layout {
    const void* block;
    ptrdiff_t firstPixel;  ///< From the start of the block, in bytes.
    size_t allocation;
};

template <class Pixel>
Layout layoutOf(int32_t width, int32_t height, int32_t border, int32_t alignment,
                int32_t trailing) {
    OwnedImage<Pixel> image;
    image.size(width, height, border, alignment, trailing);
    const support::AllocatedBlock block = support::lastAllocationOnThisThread();
    return {block.address,
            reinterpret_cast<const char*>(image.toRef().pixels) -
                static_cast<const char*>(block.address),
            block.size};
}

/// The distance from `address + offset` up to the next multiple of `alignment`, plus `offset`.
ptrdiff_t alignedOffset(const void* address, ptrdiff_t offset, uintptr_t alignment) {
    const uintptr_t start = reinterpret_cast<uintptr_t>(address) + offset;
    return offset + static_cast<ptrdiff_t>((alignment - start % alignment) % alignment);
}

// A row holds border + width + border + trailing pixels, its pitch rounded up to the alignment;
// border rows lie above and below; an aligned layout asks for alignment - 1 bytes more, so that
// its first pixel can move up to an aligned address.
TEST(OwnedImage, AllocatesItsBordersAndAlignmentSlackExactly) {
    // L16, 5 x 3, border 1, trailing 1: pitch (1 + 5 + 1 + 1) x 2 = 16; 5 rows of it = 80 bytes;
    // the first pixel one row and one pixel in, at 16 + 2.
    const Layout depth = layoutOf<L16>(5, 3, 1, 1, 1);
    EXPECT_EQ(depth.allocation, 80U);
    EXPECT_EQ(depth.firstPixel, 18);

    // RGBA8, 10 x 2, no border, 16-byte rows, trailing 3: pitch (10 + 3) x 4 = 52, rounded up to
    // 64; 2 rows = 128 bytes, and 15 of slack.
    const Layout color = layoutOf<RGBA8>(10, 2, 0, 16, 3);
    EXPECT_EQ(color.allocation, 143U);
    EXPECT_EQ(color.firstPixel, alignedOffset(color.block, 0, 16));

    // With a border of 1: pitch (1 + 10 + 1 + 3) x 4 = 60, rounded up to 64; 4 rows = 256 bytes
    // and 15 of slack; the first pixel at the first 16-byte boundary from 64 + 4 bytes in.
    const Layout bordered = layoutOf<RGBA8>(10, 2, 1, 16, 3);
    EXPECT_EQ(bordered.allocation, 271U);
    EXPECT_EQ(bordered.firstPixel, alignedOffset(bordered.block, 68, 16));
}

TEST(OwnedImage, ReplicatesOnlyTheBorderBesideAnArea) {
    constexpr int32_t kBorder = 2;
    constexpr int32_t kTrailing = 1;
    for (const Box& area : {Box{0, 0, 6, 4}, Box{1, 1, 5, 3}, Box{0, 0, 2, 2}, Box{3, 2, 6, 4},
                            Box{2, 0, 4, 4}, Box{0, 1, 6, 2}}) {
        OwnedImage<L16> image;
        image.size(6, 4, kBorder, 1, kTrailing);
        const ImageRef<L16> whole = withBorder(image, kBorder, kTrailing);
        support::fillRandom(whole, 1);

        OwnedImage<L16> expected = support::copyOf(whole);
        for (int32_t y = 0; y < whole.h; ++y) {
            for (int32_t x = 0; x < whole.w; ++x) {
                const int32_t nearestX = std::clamp(x - kBorder, 0, 5);
                const int32_t nearestY = std::clamp(y - kBorder, 0, 3);
                if (area.contains(nearestX, nearestY)) expected(x, y) = image(nearestX, nearestY);
            }
        }
        image.replicateBordersTouching(area);
        EXPECT_EQ(support::differences(whole, expected.toRef()), "");
    }
}

/// Two rows of three pixels that start some way into their block.
rarez::Image decodedPicture() {
    rarez::Image picture;
    picture.allocation = rarez::Buffer<uint8_t>::allocateZeroed(40);
    picture.data = picture.allocation.data() + 8;
    picture.type = rarez::PixelType::rgba8;
    picture.width = 3;
    picture.height = 2;
    picture.pitch = 16;
    picture.errorMessage = nullptr;
    return picture;
}

TEST(OwnedImage, AdoptsADecodedPictureWithoutCopying) {
    rarez::Image picture = decodedPicture();
    const void* lastPixel = picture.row(1) + 8;
    const OwnedImage<RGBA8> image(std::move(picture));
    EXPECT_EQ(image.bounds(), (Box{0, 0, 3, 2}));
    EXPECT_EQ(&image(2, 1), lastPixel);
    EXPECT_FALSE(picture.allocation);
}

TEST(OwnedImageDeathTest, RefusesAFailedPictureOrAnotherPixelType) {
    EXPECT_DEATH(OwnedImage<RGBA8>{rarez::Image{}}, rarez::errors::kUninitialized);
    EXPECT_DEATH(OwnedImage<RGBA16>{decodedPicture()}, "another pixel type");
}

}  // namespace
}  // namespace ravok
