#include <gtest/gtest.h>

#include <filesystem>

#include "rarez/codecs/png/chunks.h"
#include "rarez/codecs/png/reconstruct.h"
#include "support/allocation_counter.h"
#include "support/flate_drivers.h"
#include "support/pictures.h"

namespace rarez {
namespace {

using enum PixelType;
using support::bigEndian32;
using support::Bytes;
using support::bytesOf;
using support::join;
using support::loadPicture;
using support::pixelsOf;

// Files assembled by hand. Their CRCs are all wrong, which must not matter.

Bytes chunk(std::string_view type, const Bytes& content = {}) {
    return join({bigEndian32(content.size()), bytesOf(type), content, bigEndian32(0)});
}

/// `rest` is depth, colour type, and the methods of compression, filtering and interlacing.
Bytes header(uint32_t width, uint32_t height, Bytes rest) {
    rest.resize(5);
    return chunk("IHDR", join({bigEndian32(width), bigEndian32(height), rest}));
}

Bytes zlibStream(const Bytes& rows) {
    return support::deflateAtOnce(rows, flate::deflateFlagsForLevel(2));
}

Bytes data(const Bytes& rows) {
    return chunk("IDAT", zlibStream(rows));
}

Bytes file(std::initializer_list<Bytes> chunks) {
    return join({bytesOf(png::kSignature), join(chunks)});
}

Bytes physicalSize(uint32_t horizontal, uint32_t vertical, uint8_t unit) {
    return chunk("pHYs", join({bigEndian32(horizontal), bigEndian32(vertical), {unit}}));
}

// A picture of one grey pixel, and a palette to make it an index.
const Bytes kGrayHeader = header(1, 1, {8, 0});
const Bytes kPaletteHeader = header(1, 1, {8, 3});
const Bytes kPalette = chunk("PLTE", {1, 2, 3, 4, 5, 6});
const Bytes kData = data({0, 1});
const Bytes kEnd = chunk("IEND");

TEST(PngDecoder, ReadsTheFilesThatImageMagickWrote) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(RAVOK_TEST_DIR "/fixtures/png")) {
        const bool blackIsClear = entry.path().stem().string().ends_with("_keyed");
        Bytes expected;
        for (int i = 0; i < 13 * 9; ++i) {
            const int x = i % 13;
            const auto gray = uint8_t(85 * ((x * x + i / 13) % 4));
            const uint8_t alpha = blackIsClear && gray == 0 ? 0 : 255;
            expected = join({expected, {gray, gray, gray, alpha}});
        }
        const Image image = loadPicture(support::readBytes(entry.path()), kLoadRgba8);
        EXPECT_EQ(pixelsOf(image), expected) << entry.path();
        EXPECT_EQ(image.pitch, 4 * 13);
        EXPECT_EQ(image.data, image.allocation.data());
        ++count;
    }
    EXPECT_EQ(count, 12);
}

Bytes fixture(std::string_view name) {
    return support::readBytes(std::string(RAVOK_TEST_DIR "/fixtures/png/") + std::string(name));
}

TEST(PngDecoder, GivesTheTypeThatTheFlagsAskFor) {
    constexpr int kGray = loadForceGray | loadDropAlpha;
    const Bytes rgb = file({header(1, 1, {8, 2}), data({0, 200, 100, 50})});
    const Bytes wide = file({header(1, 1, {16, 2}), data({0, 1, 255, 2, 254, 3, 253})});
    const Bytes keyed = file({header(2, 1, {2, 0}), chunk("tRNS", {9, 2}), data({0, 0b1001'0000})});
    const Bytes beyondPalette = file({kPaletteHeader, kPalette, data({0, 5})});
    const Bytes interlaced = file({header(1, 1, {8, 0, 0, 0, 1}), kData});  // its first pass alone
    const struct {
        Bytes file;
        int flags;
        PixelType type;
        Bytes pixels;
    } cases[] = {
        {rgb, kGray, gray8, {124}},          // by luminance when the decoder knows the channels,
        {rgb, loadForceGray, gray8, {200}},  // and otherwise by the general conversion
        {rgb, loadForceGray | loadForceAlpha, grayAlpha8, {124, 255}},
        {rgb, loadForce16Bit | layoutBottomUp, rgb16, {200, 200, 100, 100, 50, 50}},
        {wide, 0, rgb16, {255, 1, 254, 2, 253, 3}},
        {wide, kLoadRgba8, rgba8, {1, 2, 3, 255}},
        {keyed, 0, grayAlpha8, {170, 0, 85, 255}},
        {keyed, loadPremultiplied, grayAlphaPremul8, {0, 0, 85, 255}},
        {keyed, loadForceRgb | loadDropAlpha, rgb8, {170, 170, 170, 85, 85, 85}},
        {beyondPalette, kLoadRgba8, rgba8, {0, 0, 0, 0}},
        {beyondPalette, loadForceAlpha, rgba8, {0, 0, 0, 255}},
        {interlaced, kLoadRgba8, rgba8, {1, 1, 1, 255}},
    };
    for (const auto& c : cases) {
        const Image image = loadPicture(c.file, c.flags);
        EXPECT_EQ(image.type, c.type) << std::hex << c.flags;
        EXPECT_EQ(pixelsOf(image), c.pixels) << std::hex << c.flags;
    }
    EXPECT_STREQ(loadPicture(file({}), loadForce8Bit | loadForce16Bit).errorMessage,
                 "Invalid image decoding flags");
}

TEST(PngDecoder, PutsUpWithHarmlessOddities) {
    Bytes stream = zlibStream({0, 1});
    ++stream.back();
    const std::pair<const char*, Bytes> cases[] = {
        {"no IEND", file({kGrayHeader, kData})},
        {"bytes after IEND", file({kGrayHeader, kData, kEnd, bytesOf("anything")})},
        {"an unknown ancillary chunk", file({kGrayHeader, chunk("abCD", Bytes(300)), kData})},
        {"one that is cut off", file({kGrayHeader, kData, bigEndian32(99), bytesOf("tEXtTitle")})},
        {"pHYs of another length", file({chunk("pHYs", Bytes(12, 1)), kGrayHeader, kData})},
        {"a wrong Adler-32", file({kGrayHeader, chunk("IDAT", stream)})},
        {"data in pieces", file({kGrayHeader, chunk("IDAT", {stream[0]}), chunk("IDAT"),
                                 chunk("IDAT", Bytes(stream.begin() + 1, stream.end()))})},
        {"too much data", file({kGrayHeader, data(join({{0}, Bytes(100000, 1)}))})},
        {"raw deflate", file({chunk("CgBI", Bytes(4)), kGrayHeader,
                              chunk("IDAT", support::deflateAtOnce(Bytes{0, 1}, 1))})},
    };
    for (const auto& [name, bytes] : cases)
        EXPECT_EQ(pixelsOf(loadPicture(bytes)), Bytes{1}) << name;
}

TEST(PngDecoder, RefusesWhatBreaksTheRules) {
    const Bytes zeros = data(Bytes(64));
    Bytes noTrailer = zlibStream({0, 1});
    noTrailer.pop_back();
    const std::pair<const char*, Bytes> cases[] = {
        {"no header", file({kData})},
        {"a late header", file({chunk("tEXt"), kGrayHeader, kData})},
        {"two headers", file({kGrayHeader, kGrayHeader, kData})},
        {"width 0", file({header(0, 1, {8, 0}), zeros})},
        {"depth 3", file({header(1, 1, {3, 0}), zeros})},
        {"colour type 1", file({header(1, 1, {8, 1}), zeros})},
        {"compression method 1", file({header(1, 1, {8, 0, 1}), zeros})},
        {"filter method 1", file({header(1, 1, {8, 0, 0, 1}), zeros})},
        {"interlace method 2", file({header(1, 1, {8, 0, 0, 0, 2}), zeros})},
        {"16-bit indices", file({header(1, 1, {16, 3}), kPalette, zeros})},
        {"4-bit RGB", file({header(2, 1, {4, 2}), zeros})},
        {"no palette", file({kPaletteHeader, kData})},
        {"a ragged palette", file({kPaletteHeader, chunk("PLTE", Bytes(7)), kData})},
        {"a long palette", file({kPaletteHeader, chunk("PLTE", Bytes(771)), kData})},
        {"more alphas than colours",
         file({kPaletteHeader, kPalette, chunk("tRNS", Bytes(3)), kData})},
        {"a key beside alpha", file({header(1, 1, {8, 4}), chunk("tRNS", Bytes(4)), zeros})},
        {"a key of the wrong size", file({kGrayHeader, chunk("tRNS", Bytes(6)), kData})},
        {"a late key", file({kGrayHeader, kData, chunk("tRNS", Bytes(2))})},
        {"an unknown critical chunk", file({kGrayHeader, chunk("Abcd"), kData})},
        {"no data", file({kGrayHeader, kEnd})},
        {"too little data", file({kGrayHeader, data({0})})},
        {"a short trailer", file({kGrayHeader, chunk("IDAT", noTrailer)})},
        {"a chunk of 4 GiB", file({kGrayHeader, bigEndian32(UINT32_MAX), bytesOf("IDAT")})},
        {"filter type 5", file({kGrayHeader, data({5, 1})})},
    };
    for (const auto& [name, bytes] : cases) {
        EXPECT_STREQ(loadPicture(bytes).errorMessage, "Image decoding failed") << name;
    }
}

TEST(PngDecoder, FailsWhereverTheFileIsCutBeforeTheEndOfItsData) {
    const Bytes whole = file({kPaletteHeader, kPalette, chunk("tRNS", {7}), kData});
    for (size_t size = 0; size <= whole.size(); ++size) {
        const bool lacksOnlyTheCrc = size >= whole.size() - 4;
        EXPECT_EQ(Image().loadFromMemory(bytesOf(std::span(whole).first(size))), lacksOnlyTheCrc)
            << size;
    }
}

TEST(PngDecoder, LimitsThePicturesSize) {
    const auto parses = [](uint32_t width, uint32_t height) {
        const Bytes bytes = file({header(width, height, {8, 6}), kData});
        MemoryStream stream(bytes);
        return png::pngdec_parse(stream).has_value();
    };
    EXPECT_TRUE(parses(16384, 16384));
    EXPECT_FALSE(parses(16384, 16385));
    EXPECT_TRUE(parses(16777216, 1));
    EXPECT_FALSE(parses(16777217, 1));
}

TEST(PngDecoder, LimitsTheDecodedPixelsWithTheAlphaItAdds) {
    // Width x height x channels x bytes of a sample must stay below 2^31.
    const Bytes key = chunk("tRNS", {0, 0});
    const struct {
        Bytes start;
        int requested;
        bool fits;
    } cases[] = {
        {header(23171, 23171, {16, 0}), 0, true},
        {join({header(23171, 23171, {16, 0}), key}), 0, false},
        {join({header(23170, 23170, {16, 0}), key}), 0, true},
        {header(23171, 23171, {16, 0}), 2, false},
        {header(18000, 18000, {16, 2}), 3, true},
        {header(18000, 18000, {16, 2}), 4, false},
        {header(16384, 16384, {16, 6}), 0, false},
        {header(16384, 16383, {16, 6}), 0, true},
        {join({header(16384, 16384, {8, 3}), kPalette}), 4, true},
    };
    for (const auto& c : cases) {
        const Bytes bytes = file({c.start, kData});
        MemoryStream stream(bytes);
        const std::optional<png::pngdec_state> parsed = png::pngdec_parse(stream);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(png::fitsDecodingLimit(*parsed, c.requested), c.fits)
            << parsed->header.width << " with " << c.requested;
    }
}

TEST(PngDecoder, ReportsThePhysicalSize) {
    const struct {
        Bytes chunk;
        float aspectRatio, dpi;
    } cases[] = {
        {{}, -1, -1},
        {physicalSize(5670, 2835, 1), 2, 72.009F},
        {physicalSize(2835, 2835, 0), 1, -1},
        {physicalSize(2835, 0, 0), -1, -1},
    };
    for (const auto& c : cases) {
        const Image image = loadPicture(file({kGrayHeader, c.chunk, kData}), kLoadRgba8);
        EXPECT_EQ(image.pixelAspectRatio, c.aspectRatio);
        EXPECT_NEAR(image.verticalDPI, c.dpi, 0.001);
    }
}

TEST(PngDecoder, FailsCleanlyWhereverTheHeapRefuses) {
    // The data in pieces makes the compressed buffer grow; the last two need a final conversion.
    const Bytes rows = join({{0}, support::randomBytes(3 * 40, 1), {2}, Bytes(3 * 40, 7)});
    const Bytes stream = zlibStream(rows);
    const Bytes rgbInPieces = file({header(40, 2, {8, 2}), chunk("IDAT", {stream[0], stream[1]}),
                                    chunk("IDAT", Bytes(stream.begin() + 2, stream.end()))});
    const struct {
        Bytes file;
        int flags;
        bool converts;
    } cases[] = {
        {fixture("rgba8.png"), kLoadRgba8, false},
        {fixture("palette8_interlaced.png"), kLoadRgba8, false},
        {fixture("gray8_keyed.png"), 0, false},
        {fixture("rgb16_interlaced.png"), kLoadRgba8, false},
        {fixture("gray2.png"), loadForce16Bit, false},
        {rgbInPieces, 0, false},
        {rgbInPieces, layoutBottomUp, true},
        {fixture("rgba16_stored.png"), loadForceFloat32, true},
    };
    for (const auto& c : cases) {
        std::vector<std::string> messages;
        const size_t allocations = support::refuseEachAllocation([&](const auto& refusal) {
            const Image image = loadPicture(c.file, c.flags);
            if (!refusal.hasStruck()) return;
            messages.emplace_back(image.errorMessage ? image.errorMessage : "none");
            EXPECT_EQ(image.type, PixelType::none);
        });
        ASSERT_EQ(messages.size(), allocations);
        ASSERT_GE(allocations, 2U);
        for (size_t i = 0; i < allocations; ++i) {
            const bool isConversion = c.converts && i + 1 == allocations;
            EXPECT_EQ(messages[i], isConversion ? "Out of memory" : "Image decoding failed")
                << "allocation " << i << " of " << allocations << " with flags " << std::hex
                << c.flags;
        }
    }
}

TEST(PngInflate, TriesTwiceTheRoomAndAtLeast32KiBUpTo1GiB) {
    const std::pair<size_t, std::vector<size_t>> cases[] = {
        {1,
         {1, 32768, 65536, 131072, 262144, 524288, 1048576, 2097152, 4194304, 8388608, 16777216,
          33554432, 67108864, 134217728, 268435456, 536870912, 1073741824}},
        {100000,
         {100000, 200000, 400000, 800000, 1600000, 3200000, 6400000, 12800000, 25600000, 51200000,
          102400000, 204800000, 409600000, 819200000}},
        {536870913, {536870913}},
    };
    for (const auto& [guess, expected] : cases) {
        std::vector<size_t> tried = {guess};
        while (const size_t next = png::nextInflateCapacity(tried.back())) tried.push_back(next);
        EXPECT_EQ(tried, expected) << guess;
    }
}

TEST(PngInflate, AsksTheHeapForEachRoomItTries) {
    const Bytes text = support::compressibleBytes(100001, 4);
    const struct {
        size_t size, guess;
        std::vector<size_t> rooms;
    } cases[] = {
        {100000, 100000, {100000}},
        {100001, 100000, {100000, 200000}},
        {100000, 1000, {1000, 32768, 65536, 131072}},
    };
    for (const auto& c : cases) {
        const Bytes input = bytesOf(std::span(text).first(c.size));
        const Bytes stream = zlibStream(input);
        std::vector<size_t> rooms;
        Buffer<uint8_t> output;
        {
            const support::AllocationSizes sizes;
            output = png::pngdec_inflate(stream, c.guess, true);
            // Leaves out the state that each attempt inflates with.
            std::ranges::copy_if(sizes.sizes(), std::back_inserter(rooms),
                                 [](size_t size) { return size != sizeof(flate::InflateState); });
        }
        EXPECT_EQ(rooms, c.rooms) << c.size << " into " << c.guess;
        ASSERT_TRUE(output);
        EXPECT_EQ(bytesOf(output.span()), input);
    }
}

TEST(PngInflate, GivesNothingWhereverTheHeapRefuses) {
    const Bytes input = support::compressibleBytes(50000, 5);
    const Bytes stream = zlibStream(input);
    const size_t allocations = support::refuseEachAllocation([&](const auto& refusal) {
        const Buffer<uint8_t> output = png::pngdec_inflate(stream, 1000, true);
        EXPECT_EQ(bool(output), !refusal.hasStruck());
    });
    EXPECT_EQ(allocations, 6U) << "three rooms, and a state for each";
}

}  // namespace
}  // namespace rarez
