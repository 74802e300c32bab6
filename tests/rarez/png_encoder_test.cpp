#include <gtest/gtest.h>

#include "rarez/codecs/png/filters.h"
#include "rarez/codecs/png/png.h"
#include "support/allocation_counter.h"
#include "support/flate_drivers.h"
#include "support/pictures.h"

namespace rarez {
namespace {

using enum PixelType;
using support::Bytes;
using support::bytesOf;
using support::makePicture;

Bytes save(const Image& image, int flags = 0) {
    MemoryStream stream;
    EXPECT_TRUE(savePNG(image, stream, 0, flags));
    return bytesOf(stream.bytes());
}

/// What lies between the signature, IHDR and the start of IDAT, and its CRC and IEND.
Bytes zlibStreamOf(const Bytes& file) {
    return {file.begin() + 41, file.end() - 16};
}

std::optional<Bytes> rowsOf(const Bytes& file) {
    return support::inflateAtOnce(zlibStreamOf(file), flate::kZlibStream, 1000);
}

/// The predictors in the words of the standard.
int plainPrediction(png::Filter filter, int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    const int paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
    return std::array{0, a, b, (a + b) / 2, paeth}[size_t(filter)];
}

void checkFilter(png::Filter filter, size_t unit, const Bytes& row, const uint8_t* above) {
    Bytes expected(row.size());
    for (size_t i = 0; i < row.size(); ++i) {
        const bool hasLeft = i >= unit;
        expected[i] =
            row[i] - plainPrediction(filter, hasLeft ? row[i - unit] : 0, above ? above[i] : 0,
                                     above && hasLeft ? above[i - unit] : 0);
    }
    Bytes actual(row.size());
    png::filterRow(filter, int(unit), row.data(), above, actual);
    EXPECT_EQ(actual, expected);
    png::unfilterRow(filter, int(unit), expected.data(), above, actual);
    EXPECT_EQ(actual, row);
}

TEST(PngFilters, FollowTheStandardInBothDirections) {
    for (const size_t unit : {1, 2, 3, 4, 6, 8}) {
        for (const uint8_t mask : {0xFF, 0x07}) {  // small numbers make the ties
            Bytes row = support::randomBytes(301 * unit, 1);
            Bytes above = support::randomBytes(row.size(), 2);
            for (size_t i = 0; i < row.size(); ++i) {
                row[i] &= mask;
                above[i] &= mask;
            }
            for (int filter = 0; filter < png::kFilterCount; ++filter) {
                SCOPED_TRACE(testing::Message() << "unit " << unit << ", filter " << filter);
                checkFilter(png::Filter(filter), unit, row, above.data());
                checkFilter(png::Filter(filter), unit, row, nullptr);
            }
        }
    }
}

TEST(PngEncoder, WritesThreeChunks) {
    const Bytes file = save(makePicture(rgba8, 1, 1, {1, 2, 3, 4}));
    EXPECT_EQ(bytesOf(std::span(file).subspan(8, 25)),
              (Bytes{0, 0, 0, 13, 'I', 'H', 'D', 'R', 0,    0,    0,    1,   0,
                     0, 0, 1, 8,  6,   0,   0,   0,   0x1F, 0x15, 0xC4, 0x89}));
    EXPECT_EQ(rowsOf(file), (Bytes{0, 1, 2, 3, 4}));
    EXPECT_EQ(bytesOf(std::span(file).last(12)),
              (Bytes{0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82}));
}

TEST(PngEncoder, TakesTheFirstFilterWithTheSmallestDifferences) {
    const Bytes falling = {90, 89, 88, 87, 86, 85, 84, 83, 82};
    const Bytes jitter = {1, 255, 1, 255, 1, 255, 1, 255, 1};
    const Image image = makePicture(gray8, 9, 3, support::join({falling, falling, jitter}));
    EXPECT_EQ(rowsOf(save(image)),
              support::join({{1, 90}, Bytes(8, 255), {2}, Bytes(9, 0), {0}, jitter}));
    EXPECT_EQ(rowsOf(save(image, kSaveUnfiltered)),
              support::join({{0}, falling, {0}, falling, {0}, jitter}));
}

TEST(PngEncoder, TakesTheLevelFromItsFlags) {
    const Image image = support::photograph(20, 20);
    EXPECT_EQ(save(image, 0), save(image, 5 + 1));
    EXPECT_EQ(zlibStreamOf(save(image, 6 + 1))[1], 0x9C);
    EXPECT_EQ(zlibStreamOf(save(image, 0 + 1)).size(), 2 + 5 + 20 * 81 + 4U);
}

TEST(PngEncoder, FailsWithoutWriting) {
    MemoryStream stream;
    const Bytes pixels(16);
    EXPECT_FALSE(savePNG(Image(), stream));
    EXPECT_FALSE(savePNG(makePicture(rgbaF32, 1, 1, pixels), stream));
    EXPECT_FALSE(savePNG(makePicture(rgbaPremul8, 1, 1, pixels), stream));
    EXPECT_FALSE(savePNG(makePicture(rgba8, 0, 1, pixels), stream));
    EXPECT_FALSE(savePNG(makePicture(rgba8, 1, 1, pixels), stream, 1));
    EXPECT_TRUE(stream.bytes().empty());

    MemoryStream readOnly(pixels);
    EXPECT_FALSE(savePNG(makePicture(rgba8, 1, 1, pixels), readOnly));
}

TEST(PngEncoder, FailsCleanlyWhereverTheHeapRefuses) {
    Image wide = makePicture(rgb16, 30, 20, support::pixelsOf(support::photograph(30, 40)));
    ASSERT_TRUE(wide.convertTo(rgb16, layoutBottomUp));
    // Stored, it takes several blocks, and so several steps of growth for the compressed data.
    const Image photograph = support::photograph(160, 120);
    for (const Image* image : {const_cast<const Image*>(&wide), &photograph}) {
        for (const int flags : {0, 0 + 1, kSaveUnfiltered}) {
            const Bytes expected = save(*image, flags);
            const size_t allocations = support::refuseEachAllocation([&](const auto& refusal) {
                MemoryStream stream;
                const bool saved = savePNG(*image, stream, 0, flags);
                EXPECT_EQ(saved, !refusal.hasStruck());
                EXPECT_EQ(bytesOf(stream.bytes()), saved ? expected : Bytes()) << flags;
            });
            EXPECT_GE(allocations, 4U) << "filtered rows, compressor, compressed data, file";
        }
    }
}

}  // namespace
}  // namespace rarez
