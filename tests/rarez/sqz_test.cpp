#include "rarez/codecs/sqz/sqz.h"

#include <gtest/gtest.h>

#include <cmath>

#include "rarez/codecs/sqz/colour.h"
#include "support/bit_writer.h"
#include "support/pictures.h"
#include "support/sqz_encoder.h"

namespace rarez::sqz {
namespace {

using support::Bytes;
using support::loadPicture;
using support::pixelsOf;
using support::SqzSettings;

struct Query {
    int result;
    uint64_t size;
    SQZ_image_descriptor_t descriptor;
};

Query query(const Bytes& file) {
    Query q{0, 0, {}};
    q.result = SQZ_decode(file, nullptr, 0, q.size, &q.descriptor);
    return q;
}

Bytes withByte(Bytes header) {
    header.push_back(0);
    return header;
}

TEST(SqzDecoder, ChecksTheHeader) {
    const Bytes header = support::sqzHeader({.width = 8, .height = 9});
    ASSERT_EQ(header.size(), 6U);
    EXPECT_EQ(query(header).result, kSqzBadArguments);
    EXPECT_EQ(query(Bytes(header.begin(), header.end() - 1)).result, kSqzBadArguments);

    const Query q = query(withByte(header));
    EXPECT_EQ(q.result, kSqzDestinationTooSmall);
    EXPECT_EQ(q.size, 72U);
    EXPECT_EQ(q.descriptor.planes, 1U);

    // Two levels need a shorter side of 16: floor(log2 8) - 2 is 1.
    EXPECT_EQ(query(withByte(support::sqzHeader({.width = 8, .height = 8, .levels = 2}))).result,
              kSqzBadHeader);
    EXPECT_EQ(query(withByte(support::sqzHeader({.width = 16, .height = 40, .levels = 2}))).result,
              kSqzDestinationTooSmall);
    EXPECT_EQ(query(withByte(support::sqzHeader({.width = 7, .height = 8}))).result, kSqzBadHeader);

    const Query largest = query(withByte(support::sqzHeader(
        {.width = 65535, .height = 65535, .colourMode = ColourMode::logL1, .levels = 8})));
    EXPECT_EQ(largest.result, kSqzDestinationTooSmall);
    EXPECT_EQ(largest.size, 12'884'508'675U);
    EXPECT_EQ(largest.descriptor.planes, 3U);

    uint64_t size = 72;
    EXPECT_EQ(SQZ_decode(withByte(header), nullptr, 8, size, nullptr), kSqzBadArguments);
}

TEST(SqzDecoder, MakesMidGreyOfAPictureWithoutCoefficients) {
    const Image image = loadPicture(withByte(support::sqzHeader({.width = 8, .height = 9})));
    EXPECT_EQ(image.type, PixelType::gray8);
    EXPECT_EQ(pixelsOf(image), Bytes(72, 128));
}

TEST(SqzDecoder, EndsWhereTooFewBitsAreLeftForABitPlaneCount) {
    // The low band has one bit plane, in which nothing is found: a gap of 17 ends the pass over
    // its 16 coefficients. Two bits are left where the next subband's count should be.
    support::BitWriter w;
    w.write(1, 4), w.write(0, 1), w.write(0b000000011, 9);
    const Bytes file = support::join({support::sqzHeader({.width = 8, .height = 8}), w.bytes()});
    ASSERT_EQ(file.size(), 8U);
    EXPECT_EQ(pixelsOf(loadPicture(file)), Bytes(64, 128));
}

TEST(SqzColour, ConvertsTheKnownPoints) {
    EXPECT_EQ(SQZ_color_process_ycocg_r(0, 0, 0), (std::array<uint8_t, 3>{128, 128, 128}));
    EXPECT_EQ(SQZ_color_process_oklab(2048, 0, 0), (std::array<uint8_t, 3>{255, 255, 255}));
    EXPECT_EQ(SQZ_color_process_oklab(-2048, 0, 0), (std::array<uint8_t, 3>{0, 0, 0}));
    EXPECT_EQ(SQZ_color_process_logl1(0, 0, 0), (std::array<uint8_t, 3>{113, 138, 128}));
    // Far outside the range of the planes the sums wrap, the offset luma at 16 bits and the
    // log-L1 mix at 32, and every result is still clamped.
    using Rgb = std::array<uint8_t, 3>;
    EXPECT_EQ(SQZ_color_process_ycocg_r(INT16_MIN, INT16_MIN, INT16_MIN), (Rgb{0, 255, 128}));
    EXPECT_EQ(SQZ_color_process_ycocg_r(INT16_MAX, INT16_MAX, INT16_MAX), (Rgb{0, 0, 129}));
    EXPECT_EQ(SQZ_color_process_oklab(INT16_MIN, INT16_MIN, INT16_MIN), (Rgb{0, 255, 255}));
    EXPECT_EQ(SQZ_color_process_oklab(INT16_MAX, INT16_MAX, INT16_MIN), (Rgb{255, 0, 255}));
    EXPECT_EQ(SQZ_color_process_logl1(INT16_MIN, INT16_MIN, INT16_MIN), (Rgb{113, 255, 255}));
    EXPECT_EQ(SQZ_color_process_logl1(INT16_MAX, INT16_MIN, INT16_MAX), (Rgb{255, 255, 0}));
}

TEST(SqzColour, MixesThePlanesWithExactlyTheirWeights) {
    // Worked out in exact integer arithmetic from the fixed-point formulas: log-L1 as
    // (33779 C - 52830 A + 19051 B) >> 16 and so on with C = P0 + 221; Oklab through
    // L = 16 (P0 + 2048), the LMS weights >> 12, the cubes >> 32, the sRGB weights >> 16 and the
    // interpolated transfer table. Each point lies near a step of the result, so that one unit
    // more or less in any weight or offset moves some channel of some point.
    struct Point {
        int16_t p0, p1, p2;
        std::array<uint8_t, 3> rgb;
    };
    const Point logL1[] = {
        {88, 107, 141, {113, 99, 255}},   {-138, -203, 191, {255, 0, 39}},
        {164, -175, 189, {255, 74, 231}}, {285, -228, 295, {255, 62, 255}},
        {23, -215, 153, {255, 9, 105}},   {-93, -139, 196, {235, 0, 106}},
        {-206, -242, 152, {246, 0, 0}},   {-762, 412, 576, {0, 0, 251}},
    };
    const Point oklab[] = {
        {947, 779, 1018, {255, 62, 0}},      {1060, -1479, 401, {0, 239, 108}},
        {206, 242, -1051, {104, 65, 255}},   {1780, 727, 511, {255, 171, 127}},
        {1664, 1356, 573, {255, 32, 97}},    {1657, -516, -253, {72, 249, 255}},
        {1776, -12, -1338, {150, 204, 255}},
    };
    for (const auto& [p0, p1, p2, rgb] : logL1) {
        EXPECT_EQ(SQZ_color_process_logl1(p0, p1, p2), rgb) << p0 << " " << p1 << " " << p2;
    }
    for (const auto& [p0, p1, p2, rgb] : oklab) {
        EXPECT_EQ(SQZ_color_process_oklab(p0, p1, p2), rgb) << p0 << " " << p1 << " " << p2;
    }
}

double srgbEncode(double linear) {
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

double srgbDecode(double encoded) {
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

TEST(SqzColour, TurnsOklabIntoTheSrgbColourItCameFrom) {
    // Forward by the published matrices in double precision, in the planes' scale of 4096.
    for (const auto& rgb : {std::array{255, 0, 0},
                            {0, 255, 0},
                            {0, 0, 255},
                            {200, 150, 30},
                            {12, 40, 90},
                            {128, 128, 128},
                            {250, 250, 245}}) {
        const double r = srgbDecode(rgb[0] / 255.0), g = srgbDecode(rgb[1] / 255.0),
                     b = srgbDecode(rgb[2] / 255.0);
        const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
        const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
        const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
        const double lightness = 0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s;
        const double a = 1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s;
        const double bb = 0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s;
        const auto plane = [](double v) { return int16_t(std::lround(v * 4096)); };
        const std::array<uint8_t, 3> decoded =
            SQZ_color_process_oklab(int16_t(plane(lightness) - 2048), plane(a), plane(bb));
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(decoded[c], rgb[c], 2) << rgb[0] << " " << c;
    }

    for (size_t i = 0; i < SQZ_linear_to_sRGB.size(); ++i) {
        EXPECT_EQ(SQZ_linear_to_sRGB[i], std::lround(255 * srgbEncode(double(i) / 511))) << i;
    }
}

/// A photograph's first channel, or its colour.
Bytes pictureFor(const SqzSettings& s) {
    const Bytes rgba = pixelsOf(support::photograph(int(s.width), int(s.height)));
    Bytes pixels;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        pixels.insert(pixels.end(), rgba.begin() + ptrdiff_t(i),
                      rgba.begin() + ptrdiff_t(i) + (s.colourMode == ColourMode::grey ? 1 : 3));
    }
    return pixels;
}

TEST(SqzDecoder, GivesBackWhatTheEncoderWrote) {
    const std::pair<uint32_t, uint32_t> sizes[] = {{8, 8}, {17, 11}, {40, 24}, {70, 33}};
    for (const auto& [width, height] : sizes) {
        const uint32_t maxLevels = uint32_t(std::bit_width(std::min(width, height))) - 3;
        for (uint32_t levels = 1; levels <= maxLevels; ++levels) {
            for (const ScanOrder order :
                 {ScanOrder::raster, ScanOrder::snake, ScanOrder::morton, ScanOrder::hilbert}) {
                for (const ColourMode mode : {ColourMode::grey, ColourMode::ycocgR}) {
                    for (const bool delay : {false, true}) {
                        const SqzSettings s{width, height, mode, levels, order, delay};
                        const Bytes pixels = pictureFor(s);
                        const Image image = loadPicture(support::encodeSqz(s, pixels));
                        ASSERT_EQ(image.errorMessage, nullptr);
                        EXPECT_EQ(image.type,
                                  mode == ColourMode::grey ? PixelType::gray8 : PixelType::rgb8);
                        EXPECT_EQ(pixelsOf(image), pixels)
                            << width << " x " << height << ", " << levels << " levels, scan "
                            << int(order) << ", mode " << int(mode) << ", delay " << delay;
                    }
                }
            }
        }
    }
}

double meanError(const Bytes& a, const Bytes& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) sum += std::abs(a[i] - b[i]);
    return sum / double(a.size());
}

TEST(SqzDecoder, DecodesEveryCutOfTheStream) {
    const SqzSettings s{48, 40, ColourMode::ycocgR, 3, ScanOrder::hilbert, true};
    const Bytes pixels = pictureFor(s);
    const Bytes file = support::encodeSqz(s, pixels);
    std::vector<double> errors;
    for (size_t size = 7; size <= file.size(); ++size) {
        const Image image = loadPicture(std::span(file).first(size));
        ASSERT_EQ(image.errorMessage, nullptr) << size;
        errors.push_back(meanError(pixelsOf(image), pixels));
    }
    // More of the stream gives a closer picture, down to none at all at the end.
    EXPECT_EQ(errors.back(), 0);
    for (const double fraction : {0.25, 0.5, 0.75}) {
        const auto earlier = errors.begin() + ptrdiff_t(double(errors.size()) * fraction / 2);
        const auto later = errors.begin() + ptrdiff_t(double(errors.size()) * fraction);
        EXPECT_LT(*later, *earlier) << fraction;
    }
}

TEST(SqzDecoder, IgnoresTheChromaDelayOfGreyPictures) {
    SqzSettings s{24, 16, ColourMode::grey, 2, ScanOrder::snake, false};
    Bytes file = support::encodeSqz(s, pictureFor(s));
    const Bytes expected = pixelsOf(loadPicture(file));
    file[5] |= 1;
    EXPECT_EQ(pixelsOf(loadPicture(file)), expected);
}

TEST(SqzLoader, ReportsFailuresAndObeysTheFlags) {
    EXPECT_STREQ(loadPicture(support::sqzHeader({.width = 8, .height = 8})).errorMessage,
                 "I/O failure while decoding image");
    EXPECT_STREQ(loadPicture(withByte(support::sqzHeader({.width = 4, .height = 8}))).errorMessage,
                 "I/O failure while decoding image");

    const Bytes colour =
        withByte(support::sqzHeader({.width = 8, .height = 8, .colourMode = ColourMode::ycocgR}));
    const Image image = loadPicture(colour, kLoadRgba8);
    EXPECT_EQ(image.type, PixelType::rgba8);
    Bytes grey;
    for (int i = 0; i < 64; ++i) grey.insert(grey.end(), {128, 128, 128, 255});
    EXPECT_EQ(pixelsOf(image), grey);
    // Contradictory flags reach the conversion, which refuses them.
    EXPECT_STREQ(loadPicture(colour, loadForceGray | loadForceRgb).errorMessage,
                 "Unsupported image pixel type conversion");
}

}  // namespace
}  // namespace rarez::sqz
