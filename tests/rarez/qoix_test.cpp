#include "rarez/codecs/qoix/qoix.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <random>

#include "support/allocation_counter.h"
#include "support/bit_writer.h"
#include "support/pictures.h"
#include "support/qoix_encoder.h"

namespace rarez {
namespace {

using support::BitWriter;
using support::Bytes;
using support::join;
using support::loadPicture;
using support::pixelsOf;
using support::QoixHeader;

/// The samples of a decoded record, 8-bit or 16-bit.
std::vector<uint16_t> samplesOf(const Image& image) {
    const Bytes bytes = pixelsOf(image);
    if (image.errorMessage || traitsOf(image.type).component == Component::uint8) {
        return {bytes.begin(), bytes.end()};
    }
    std::vector<uint16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), bytes.size());
    return samples;
}

/// A 10-bit sample as 16 bits: its top bits repeated below it.
uint16_t widened(uint16_t value) {
    return uint16_t(value << 6 | value >> 4);
}

Bytes file(const QoixHeader& header, const Bytes& codes) {
    return join({support::qoixHeader(header), codes});
}

Bytes file(const QoixHeader& header, const BitWriter& codes) {
    return file(header, codes.bytes());
}

// 8-bit colour: each code, and what it makes of the prediction.
TEST(QoixColourCodec, FollowsEveryCode) {
    const Bytes codes = {
        // Row 0 predicts from the left.
        0xFE,
        16,
        32,
        48,
        64,    // literal with alpha; ring entry 0
        0x3A,  // dg -1, dr = db = +1: red and blue stay; ring entry 1
        0xE9,
        0x5A,  // alpha -3, then all three +1; ring entry 2
        0xD4,
        0x96,  // dg +4, dr +1, db -2; ring entry 3
        // Row 1: the first pixel predicts from above, the others by the median edge detector.
        0x81,  // ring entry 1, alpha included
        0xE3,
        0x5A,
        0xC7,  // dg -11, dr +11, db -25 from the prediction (16, 31, 48)
        0xF1,  // this pixel and one more
        // Row 2.
        0xFC,
        119,  // grey
        0xFD,
        1,
        2,
        3,     // colour without alpha
        0xFF,  // the row ends: its last two pixels repeat the one before
        0,
        0,
        0,
        0,
    };
    const std::vector<uint16_t> expected = {
        16,  32,  48,  64, 16, 31, 48, 64, 17, 32, 49, 61, 22, 36, 51, 61,
        16,  31,  48,  64, 16, 20, 12, 64, 16, 20, 12, 64, 16, 20, 12, 64,
        119, 119, 119, 64, 1,  2,  3,  64, 1,  2,  3,  64, 1,  2,  3,  64,
    };
    const Image image = loadPicture(file({.width = 4, .height = 3}, codes));
    EXPECT_EQ(image.type, PixelType::rgba8);
    EXPECT_EQ(samplesOf(image), expected);
}

TEST(QoixColourCodec, EndsOnlyTheRowThatItsEndOfRowCodeStandsIn) {
    // Row 0 ends after its first pixel; row 1 decodes on from the next byte, until the data
    // leaves too little for a code.
    const Bytes codes = {0xFD, 1, 2, 3, 0xFF, 0xFD, 4, 5, 6, 0xFD, 7, 8, 9, 0, 0, 0, 0};
    EXPECT_EQ(samplesOf(loadPicture(file({.width = 3, .height = 2, .channels = 3}, codes))),
              (std::vector<uint16_t>{1, 2, 3, 1, 2, 3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 7, 8, 9}));
}

TEST(QoixColourCodec, RunsAndTheRingHoldWhatTheyPromise) {
    // Runs of 1, 8 and 1024 pixels, between literals.
    const Bytes runs = {0xFD, 1, 1,    1,    0xF0, 0xFD, 2, 2, 2, 0xF7, 0xFD, 3,
                        3,    3, 0xFB, 0xFF, 0xFD, 4,    4, 4, 0, 0,    0,    0};
    std::vector<uint16_t> expected;
    for (const auto& [value, count] : {std::pair{1, 2}, {2, 9}, {3, 1025}, {4, 1}}) {
        expected.insert(expected.end(), size_t(count) * 3, uint16_t(value));
    }
    EXPECT_EQ(samplesOf(loadPicture(file({.width = 1037, .height = 1, .channels = 3}, runs))),
              expected);

    // The 65th value code takes the ring's entry 0; the 66th pixel reads it back.
    Bytes values;
    for (int i = 0; i < 65; ++i) values.insert(values.end(), {0xFC, uint8_t(i)});
    values.insert(values.end(), {0x80, 0x81, 0, 0, 0, 0});
    const std::vector<uint16_t> decoded =
        samplesOf(loadPicture(file({.width = 67, .height = 1, .channels = 3}, values)));
    ASSERT_EQ(decoded.size(), 67U * 3);
    EXPECT_EQ(decoded[65 * 3], 64);
    EXPECT_EQ(decoded[66 * 3], 1);
}

TEST(QoixColourCodec, StartsNoCodeInTheLastFourBytes) {
    // Four bytes of a literal are not enough; the pixels stay as decoding starts them.
    EXPECT_EQ(samplesOf(loadPicture(file({.width = 2, .height = 1}, {0xFE, 1, 2, 3}))),
              (std::vector<uint16_t>{0, 0, 0, 255, 0, 0, 0, 255}));
    // The alpha code fits, but the code after it does not: it is dropped too.
    EXPECT_EQ(samplesOf(loadPicture(file({.width = 1, .height = 1}, {0xE8, 0xFE, 1, 2, 3}))),
              (std::vector<uint16_t>{0, 0, 0, 255}));
    EXPECT_EQ(
        samplesOf(loadPicture(file({.width = 1, .height = 1}, {0xEF, 0xEF, 0xFC, 9, 0, 0, 0, 0}))),
        (std::vector<uint16_t>{9, 9, 9, 5}));
}

// 8-bit grey, in nibbles.
TEST(QoixGreyCodec, FollowsEveryCode) {
    // Row 0 predicts from the left: literal 120; -1; +3; two alpha codes, of which the last
    // counts (-2), then -1. Row 1 predicts (left + above + 1) / 2: 0 from 121; a literal with
    // alpha; a run of two more.
    const Bytes codes = {0xA7, 0x83, 0x93, 0xBC, 0xB6, 0x8F, 0x4B, 0x04, 0x08, 0x0D};
    const Image image = loadPicture(file({.width = 4, .height = 2, .channels = 2}, codes));
    EXPECT_EQ(image.type, PixelType::grayAlpha8);
    EXPECT_EQ(samplesOf(image), (std::vector<uint16_t>{120, 255, 119, 255, 122, 255, 121, 253, 121,
                                                       253, 64, 128, 64, 128, 64, 128}));

    // Literal 5, a long run (its pixel and 3 more), literal 9, and a run to the end.
    const Bytes runs = {0xA0, 0x5F, 0x00, 0xA0, 0x9F, 0xFF};
    EXPECT_EQ(samplesOf(loadPicture(file({.width = 10, .height = 1, .channels = 1}, runs))),
              (std::vector<uint16_t>{5, 5, 5, 5, 5, 9, 9, 9, 9, 9}));
}

// 10-bit general, in 2-bit units.
TEST(QoixTenBitCodec, FollowsEveryColourCode) {
    BitWriter w;
    w.write(0b11111110, 8), w.write(100, 10), w.write(200, 10), w.write(300, 10), w.write(400, 10);
    w.write(0b10, 2), w.write(0b0010, 4), w.write(0b111, 3), w.write(0b001, 3);
    w.write(0b11101, 5), w.write(0b11011, 5);  // alpha -5
    w.write(0b0, 1), w.write(0b10000, 5), w.write(0b0111, 4), w.write(0b1000, 4);
    w.write(0b110, 3), w.write(0b0111111, 7), w.write(0b100000, 6), w.write(0b011111, 6);
    // Row 1 predicts the mean of the left and the upper pixel: (112, 225, 337).
    w.write(0b11100, 5), w.write(0b100000000, 9), w.write(0b01111111, 8), w.write(0b10000000, 8);
    w.write(0b111110, 6), w.write(100, 8);  // alpha +100
    w.write(0b11111100, 8), w.write(5, 10);
    w.write(0b11111101, 8), w.write(7, 10), w.write(8, 10), w.write(9, 10);
    w.write(0b11110, 5), w.write(0, 3);  // a run of this pixel alone
    const Image image = loadPicture(file({.width = 4, .height = 2, .bitDepth = 10}, w));
    EXPECT_EQ(image.type, PixelType::rgba16);
    std::vector<uint16_t> expected;
    for (const uint16_t v :
         {100,  200, 300, 400, 101, 202, 303, 400, 92, 186, 279, 395, 123, 249, 373, 395,
          1007, 993, 977, 395, 5,   5,   5,   495, 7,  8,   9,   495, 7,   8,   9,   495}) {
        expected.push_back(widened(v));
    }
    EXPECT_EQ(samplesOf(image), expected);
}

TEST(QoixTenBitCodec, GreyCodesCarryOneDifferenceAndTheEndCodeStops) {
    BitWriter w;
    w.write(0b11111101, 8), w.write(1000, 10);          // a literal of one value
    w.write(0b011111, 6);                               // -1, in three units
    w.write(0b11110, 5), w.write(7, 3), w.write(2, 8);  // this pixel and 7 + 2 more
    w.write(0b100011, 6);                               // +3 from the mean of 999 and 999
    w.write(0b11111111, 8);
    w.write(0b11111100, 8), w.write(7, 10);  // after the end: never read
    const Image image =
        loadPicture(file({.width = 4, .height = 4, .channels = 1, .bitDepth = 10}, w));
    EXPECT_EQ(image.type, PixelType::gray16);
    // The row that the end code cuts, and any after it, repeat the last pixel.
    std::vector<uint16_t> expected = {widened(1000)};
    expected.insert(expected.end(), 11, widened(999));
    expected.insert(expected.end(), 4, widened(1002));
    EXPECT_EQ(samplesOf(image), expected);
}

// 10-bit grey, in 2-bit units.
TEST(QoixTenBitGreyCodec, FollowsEveryCode) {
    BitWriter w;
    w.write(0b11111110, 8), w.write(500, 10), w.write(600, 10);
    w.write(0b0, 1), w.write(0b100, 3);               // -4
    w.write(0b10, 2), w.write(0b011111, 6);           // +31
    w.write(0b111110, 6), w.write(0b100000, 6);       // alpha -32, replaced
    w.write(0b111110, 6), w.write(0b000101, 6);       // by alpha +5
    w.write(0b11110, 5), w.write(0b1000000, 7);       // -64
    w.write(0b1110, 4), w.write(1000, 10);            // above (500) + 1000
    w.write(0b110, 3), w.write(2, 3);                 // this pixel and 2 more
    w.write(0b110, 3), w.write(7, 3), w.write(1, 8);  // this one and 7 + 1 more
    w.write(0b11111111, 8), w.write(0b0011, 4);       // the end, and a difference never read
    const Image image = loadPicture(
        file({.width = 4, .height = 5, .version = 2, .channels = 2, .bitDepth = 10}, w));
    EXPECT_EQ(image.type, PixelType::grayAlpha16);
    std::vector<uint16_t> expected;
    for (const uint16_t v : {500, 600, 496, 600, 527, 600, 463, 605})
        expected.push_back(widened(v));
    for (int i = 0; i < 16; ++i) expected.insert(expected.end(), {widened(476), widened(605)});
    EXPECT_EQ(samplesOf(image), expected);
}

TEST(QoixTenBitGreyCodec, WidensByRepeatingTheTopBitsAndRefusesUndefinedCodes) {
    BitWriter w;
    for (const uint32_t v : {1023U, 512U, 1U})
        w.write(0b11111110, 8), w.write(v, 10), w.write(0, 10);
    const QoixHeader grey{.width = 3, .height = 1, .version = 2, .channels = 1, .bitDepth = 10};
    EXPECT_EQ(samplesOf(loadPicture(file(grey, w))), (std::vector<uint16_t>{65535, 32800, 64}));

    for (const uint8_t code : {0xFC, 0xFD}) {
        const Image image = loadPicture(file(grey, Bytes{code, 0, 0, 0, 0}));
        EXPECT_STREQ(image.errorMessage, "Image decoding failed");
    }
}

// Both 10-bit codecs: the code of a run and its long form.
TEST(QoixTenBitCodecs, RunAPixelForTheCountThatTheirRunCodeGives) {
    struct Codec {
        const char* name;
        QoixHeader header;
        uint32_t literal;  ///< the prefix of a grey literal; the grey codec's carries alpha
        int literalBits;
        uint32_t run;
        int runBits;
    };
    const Codec codecs[] = {
        {"general",
         {.width = 270, .height = 1, .channels = 1, .bitDepth = 10},
         0b11111101,
         18,
         0b11110,
         5},
        {"grey",
         {.width = 270, .height = 1, .version = 2, .channels = 1, .bitDepth = 10},
         0b11111110,
         28,
         0b110,
         3},
    };
    // The 3-bit count, the 8-bit escape that follows a count of 7, and the pixels that the run
    // makes, its own included, after the literal that it repeats.
    const std::array<uint32_t, 3> runs[] = {
        {0, 0, 1}, {6, 0, 7}, {7, 0, 8}, {7, 1, 9}, {7, 255, 263}};
    for (const Codec& codec : codecs) {
        for (const auto& [count, escape, pixels] : runs) {
            BitWriter w;
            w.write(codec.literal, 8), w.write(300, 10), w.write(1023, codec.literalBits - 18);
            w.write(codec.run, codec.runBits), w.write(count, 3);
            if (count == 7) w.write(escape, 8);
            // Data that ends after this literal repeats it to the end.
            w.write(codec.literal, 8), w.write(700, 10), w.write(1023, codec.literalBits - 18);
            std::vector<uint16_t> expected(1 + pixels, widened(300));
            expected.resize(codec.header.width, widened(700));
            EXPECT_EQ(samplesOf(loadPicture(file(codec.header, w))), expected)
                << codec.name << ": " << count << ", " << escape;
        }
    }
}

// Several alpha codes before one pixel's colour: the 10-bit general codec adds them all, the
// 10-bit grey codec takes the last one from the alpha before the pixel.
TEST(QoixTenBitCodecs, CountSeveralAlphaCodesInOnePixelTheirOwnWay) {
    struct AlphaCode {
        uint32_t prefix;
        int prefixBits;
        int changeBits;
    };
    constexpr AlphaCode kShort{0b11101, 5, 5};
    constexpr AlphaCode kLong{0b111110, 6, 8};
    constexpr AlphaCode kGrey{0b111110, 6, 6};
    const QoixHeader general{.width = 2, .height = 1, .channels = 2, .bitDepth = 10};
    const QoixHeader grey{.width = 2, .height = 1, .version = 2, .channels = 2, .bitDepth = 10};
    struct Case {
        QoixHeader header;
        std::vector<std::pair<AlphaCode, int>> codes;  ///< and their changes
        uint16_t alpha;  ///< of the second pixel; the first has alpha 500
    };
    const Case cases[] = {
        {general, {{kShort, 5}, {kShort, 5}}, 510},
        {general, {{kShort, -3}, {kLong, 100}}, 597},
        {general, {{kLong, 100}, {kLong, -50}, {kShort, 2}}, 552},
        // Four times -128 is -512, which wraps below 0.
        {general, {{kLong, -128}, {kLong, -128}, {kLong, -128}, {kLong, -128}}, 1012},
        {grey, {{kGrey, 31}, {kGrey, -5}}, 495},
        {grey, {{kGrey, -32}, {kGrey, -32}, {kGrey, 1}}, 501},
    };
    for (const Case& c : cases) {
        BitWriter w;
        w.write(0b11111110, 8), w.write(100, 10), w.write(500, 10);  // grey and alpha
        for (const auto& [code, change] : c.codes) {
            w.write(code.prefix, code.prefixBits);
            w.write(uint32_t(change) & ((1U << code.changeBits) - 1), code.changeBits);
        }
        // A difference of 0 completes the pixel: 6 bits in the general codec, 4 in the grey one.
        w.write(0, c.header.version == 2 ? 4 : 6);
        EXPECT_EQ(
            samplesOf(loadPicture(file(c.header, w))),
            (std::vector<uint16_t>{widened(100), widened(500), widened(100), widened(c.alpha)}))
            << int(c.header.version) << ": " << c.codes.size() << " codes";
    }
}

/// Smooth ramps, noise, flat runs and steps of alpha: something of every code.
std::vector<uint16_t> testSamples(const QoixHeader& header, uint32_t seed) {
    std::mt19937 random(seed);
    const int maximum = header.bitDepth == 8 ? 255 : 1023;
    std::vector<uint16_t> samples;
    for (uint32_t y = 0; y < header.height; ++y) {
        for (uint32_t x = 0; x < header.width; ++x) {
            const bool flat = (x / 7 + y / 5) % 3 == 0;
            const bool noisy = (x / 11 + y) % 4 == 1;
            for (int c = 0; c < header.channels; ++c) {
                const bool isAlpha = c == header.channels - 1 && header.channels % 2 == 0;
                int value = isAlpha ? (x < 9 ? maximum : int(y * 37 + x / 5 * 3) % (maximum + 1))
                                    : int(x * 3 + y * 5 + c * 40) % (maximum + 1);
                if (flat) value = maximum / 3;
                if (noisy && !isAlpha) value = int(random() % uint32_t(maximum + 1));
                samples.push_back(uint16_t(value));
            }
        }
    }
    return samples;
}

TEST(QoixCodecs, GiveBackWhatTheEncoderWrote) {
    const uint8_t channels[] = {1, 2, 3, 4};
    for (const uint8_t depth : {8, 10}) {
        for (const uint8_t count : channels) {
            for (const uint8_t version : {0, 1, 2}) {
                if (depth == 8 && version == 2) continue;
                for (const bool wrapped : {false, true}) {
                    const QoixHeader header{.width = 61,
                                            .height = 23,
                                            .version = version,
                                            .channels = count,
                                            .bitDepth = depth};
                    const std::vector<uint16_t> samples = testSamples(header, count + depth);
                    Bytes encoded = support::encodeQoix(header, samples);
                    if (wrapped) encoded = support::wrapInLz4(encoded);
                    const Image image = loadPicture(encoded);
                    ASSERT_EQ(image.errorMessage, nullptr)
                        << int(depth) << " " << int(count) << " " << int(version);
                    std::vector<uint16_t> expected = samples;
                    if (depth == 10) {
                        for (uint16_t& v : expected) v = widened(v);
                    }
                    EXPECT_EQ(samplesOf(image), expected)
                        << int(depth) << " " << int(count) << " " << int(version) << wrapped;
                    EXPECT_EQ(image.pixelAspectRatio, 1.0F);
                    EXPECT_EQ(image.verticalDPI, 72.0F);
                }
            }
        }
    }
}

TEST(QoixContainer, UnwrapsOneLz4BlockOfTheDeclaredSize) {
    const QoixHeader header{.width = 40, .height = 9, .channels = 3};
    const Bytes wrapped = support::wrapInLz4(support::encodeQoix(header, testSamples(header, 5)));
    const Bytes expected = pixelsOf(loadPicture(wrapped));
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(pixelsOf(loadPicture(join({wrapped, Bytes(10, 0x55)}))), expected);

    Bytes topBitSet = wrapped;
    topBitSet[25] |= 0x80;
    Bytes tooLarge = wrapped;
    tooLarge[28] += 1;
    for (const Bytes& broken : {topBitSet, tooLarge, Bytes(wrapped.begin(), wrapped.end() - 1),
                                Bytes(wrapped.begin(), wrapped.begin() + 28)}) {
        EXPECT_STREQ(loadPicture(broken).errorMessage, "Image decoding failed");
    }
}

TEST(QoixContainer, ChoosesTheCodecByDepthChannelsAndVersion) {
    // A grey literal of the 10-bit general codec; the 10-bit grey codec has no such code.
    BitWriter literal;
    literal.write(0b11111100, 8), literal.write(512, 10), literal.write(0, 22);
    const auto load = [&](uint8_t version, uint8_t alphaMode = 0) {
        return loadPicture(file({.width = 1,
                                 .height = 1,
                                 .version = version,
                                 .channels = 2,
                                 .bitDepth = 10,
                                 .alphaMode = alphaMode},
                                literal));
    };
    EXPECT_EQ(samplesOf(load(1)), (std::vector<uint16_t>{32800, 65535}));
    EXPECT_STREQ(load(2).errorMessage, "Image decoding failed");
    EXPECT_STREQ(load(3).errorMessage, "Image decoding failed");
    EXPECT_EQ(load(1, 2).type, PixelType::grayAlphaPremul16);

    const std::pair<QoixHeader, const char*> refused[] = {
        {{.width = 1, .height = 1, .channels = 2, .alphaMode = 2}, "8-bit grey, premultiplied"},
        {{.width = 1, .height = 1, .channels = 5}, "five channels"},
        {{.width = 1, .height = 1, .bitDepth = 12}, "12 bits"},
        {{.width = 1, .height = 1, .alphaMode = 3}, "alpha mode 3"},
        {{.width = 1, .height = 1, .version = 2}, "8-bit colour, version 2"},
        {{.width = 1, .height = 1, .compression = 2}, "compression 2"},
        {{.width = 0, .height = 1}, "no width"},
        {{.width = 20000, .height = 20000}, "too many pixels"},
    };
    for (const auto& [header, what] : refused) {
        EXPECT_STREQ(loadPicture(file(header, Bytes(8))).errorMessage, "Image decoding failed")
            << what;
    }
    EXPECT_STREQ(loadPicture(support::qoixHeader({.width = 1, .height = 1})).errorMessage,
                 "Image decoding failed");

    // A refused header asks the heap for nothing, however wide it says the picture is.
    for (const uint8_t bitDepth : {8, 10}) {
        const QoixHeader wide{.width = 1 << 20, .height = 1, .version = 3, .bitDepth = bitDepth};
        const Bytes refusedFile = file(wide, Bytes(8));
        const support::AllocationCounter allocations;
        qoix::qoi_desc desc;
        EXPECT_FALSE(qoix::qoix_lz4_decode(refusedFile, desc));
        EXPECT_EQ(allocations.onThisThread(), 0) << int(bitDepth);
    }
}

TEST(QoixContainer, KeepsTheHeadersFloatsAndConvertsPremultipliedColour) {
    const QoixHeader header{.width = 1,
                            .height = 1,
                            .channels = 4,
                            .bitDepth = 10,
                            .alphaMode = 2,
                            .pixelAspectRatio = NAN,
                            .verticalDPI = -3.5F};
    BitWriter w;
    w.write(0b11111110, 8), w.write(256, 10), w.write(0, 10), w.write(0, 10), w.write(512, 10);
    const Image premultiplied = loadPicture(file(header, w));
    EXPECT_EQ(premultiplied.type, PixelType::rgbaPremul16);
    EXPECT_TRUE(std::isnan(premultiplied.pixelAspectRatio));
    EXPECT_EQ(premultiplied.verticalDPI, -3.5F);

    const Image straight = loadPicture(file(header, w), kLoadRgba8);
    EXPECT_EQ(straight.type, PixelType::rgba8);
    // 256 of 512 is half of full colour.
    EXPECT_EQ(pixelsOf(straight), (Bytes{128, 0, 0, 128}));
}

}  // namespace
}  // namespace rarez
