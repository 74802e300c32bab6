#include "resampler/coders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <numeric>
#include <vector>

#include "ravok/cpu/fp_control.h"
#include "resampler/srgb_tables.h"
#include "support/plain_resampler.h"

namespace {

resampler_coder plainCoder(resampler_datatype type, bool unscaled = false) {
    return resampler_select_coder(resampler_internal_pixel_layout::one_channel, type, unscaled);
}

/// Every value of `Element` in turn, as floats.
template <class Element>
std::vector<float> decodeAll(resampler_datatype type) {
    std::vector<Element> codes(size_t{1} << 8 * sizeof(Element));
    std::iota(codes.begin(), codes.end(), Element{0});
    std::vector<float> values(codes.size());
    plainCoder(type).decode(values.data(), static_cast<int>(values.size()), codes.data());
    return values;
}

int encode(float value, resampler_datatype type, bool unscaled = false) {
    uint16_t code = 0;  // Both processors are little-endian.
    plainCoder(type, unscaled).encode(&code, 1, &value);
    return code;
}

TEST(Coders, RoundAndSaturate) {
    constexpr bool kUnscaled = true;
    const struct {
        resampler_datatype type;
        bool unscaled;
        std::vector<std::pair<float, int>> codes;
    } cases[] = {
        {RESAMPLER_TYPE_UINT8,
         !kUnscaled,
         {{1, 255}, {0.998F, 254}, {-0.1F, 0}, {1.2F, 255}, {NAN, 255}}},
        {RESAMPLER_TYPE_UINT8,
         kUnscaled,
         {{254.4F, 254}, {254.5F, 255}, {-0.6F, 0}, {1e20F, 255}, {-1e20F, 0}}},
        {RESAMPLER_TYPE_UINT16, !kUnscaled, {{1, 65535}, {0.5F, 32768}, {-1, 0}, {NAN, 65535}}},
        {RESAMPLER_TYPE_UINT16, kUnscaled, {{40000.4F, 40000}, {7e4F, 65535}, {-1e20F, 0}}},
        {RESAMPLER_TYPE_UINT8_SRGB,
         !kUnscaled,
         {{0.5F, 188},
          {0.18F, 118},
          {0.001F, 3},
          {0x1p-13F, 0},
          {1.5F, 255},
          {-0.2F, 0},
          {NAN, 0}}},
        {RESAMPLER_TYPE_HALF_FLOAT,
         !kUnscaled,
         {{65519, 0x7BFF},
          {65520, 0x7C00},
          {-1e20F, 0xFC00},
          {0.1F, 0x2E66},
          {0x1p-25F, 0},
          {0x1.8p-25F, 1},
          {0x1.002p0F, 0x3C00},
          {0x1.006p0F, 0x3C02},
          {NAN, 0x7E00},
          {-NAN, 0xFE00}}},
    };
    for (const auto& c : cases) {
        for (const auto& [value, code] : c.codes) {
            EXPECT_EQ(encode(value, c.type, c.unscaled), code)
                << "type " << c.type << ", " << value;
        }
    }
}

TEST(Coders, FullScaleDecodesToExactlyOne) {
    EXPECT_EQ(decodeAll<uint8_t>(RESAMPLER_TYPE_UINT8).back(), 1.0F);
    EXPECT_EQ(decodeAll<uint8_t>(RESAMPLER_TYPE_UINT8_SRGB).back(), 1.0F);
    EXPECT_EQ(decodeAll<uint16_t>(RESAMPLER_TYPE_UINT16).back(), 1.0F);
}

/// The sRGB curve at each code, to six decimals, as a float; eleven codes hold one millionth more.
float writtenSrgbValue(int code) {
    constexpr std::pair<int, float> kRaised[] = {
        {167, 0.386430F}, {168, 0.391573F}, {175, 0.428691F}, {183, 0.473532F},
        {188, 0.502887F}, {194, 0.539480F}, {195, 0.545725F}, {200, 0.577581F},
        {215, 0.679543F}, {223, 0.737911F}, {250, 0.955974F},
    };
    for (const auto& [raised, value] : kRaised) {
        if (code == raised) return value;
    }
    const double encoded = code / 255.0;
    const double linear =
        encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
    std::array<char, 16> digits{};
    std::snprintf(digits.data(), digits.size(), "%.6f", linear);
    return std::strtof(digits.data(), nullptr);
}

TEST(Coders, FollowTheSrgbCurveBothWays) {
    const std::vector<float> values = decodeAll<uint8_t>(RESAMPLER_TYPE_UINT8_SRGB);
    for (int code = 0; code < 256; ++code) {
        ASSERT_EQ(values[code], writtenSrgbValue(code)) << code;
        ASSERT_EQ(encode(values[code], RESAMPLER_TYPE_UINT8_SRGB), code);
    }
    for (float x = 1e-5F; x < 1; x *= 1.001F) {
        ASSERT_NEAR(encode(x, RESAMPLER_TYPE_UINT8_SRGB), 255 * support::plainLinearToSrgb(x), 0.55)
            << x;
    }
}

/// The encoder's straight pieces, eight to an octave from 2^-13 up to 1: a start in the upper half
/// of each entry, and a slope in the lower half.
constexpr uint32_t kSrgbPieces[104] = {
    0x0073000d, 0x007a000d, 0x0080000d, 0x0087000d, 0x008d000d, 0x0094000d, 0x009a000d, 0x00a1000d,
    0x00a7001a, 0x00b4001a, 0x00c1001a, 0x00ce001a, 0x00da001a, 0x00e7001a, 0x00f4001a, 0x0101001a,
    0x010e0033, 0x01280033, 0x01410033, 0x015b0033, 0x01750033, 0x018f0033, 0x01a80033, 0x01c20033,
    0x01dc0067, 0x020f0067, 0x02430067, 0x02760067, 0x02aa0067, 0x02dd0067, 0x03110067, 0x03440067,
    0x037800ce, 0x03df00ce, 0x044600ce, 0x04ad00ce, 0x051400ce, 0x057b00c5, 0x05dd00bc, 0x063b00b5,
    0x06970158, 0x07420142, 0x07e30130, 0x087b0120, 0x090b0112, 0x09940106, 0x0a1700fc, 0x0a9500f2,
    0x0b0f01cb, 0x0bf401ae, 0x0ccb0195, 0x0d950180, 0x0e56016e, 0x0f0d015e, 0x0fbc0150, 0x10630143,
    0x11070264, 0x1238023e, 0x1357021d, 0x14660201, 0x156601e9, 0x165a01d3, 0x174401c0, 0x182401af,
    0x18fe0331, 0x1a9602fe, 0x1c1502d2, 0x1d7e02ad, 0x1ed4028d, 0x201a0270, 0x21520256, 0x227d0240,
    0x239f0443, 0x25c003fe, 0x27bf03c4, 0x29a10392, 0x2b6a0367, 0x2d1d0341, 0x2ebe031f, 0x304d0300,
    0x31d105b0, 0x34a80555, 0x37520507, 0x39d504c5, 0x3c37048b, 0x3e7c0458, 0x40a8042a, 0x42bd0401,
    0x44c20798, 0x488e071e, 0x4c1c06b6, 0x4f76065d, 0x52a50610, 0x55ac05cc, 0x5892058f, 0x5b590559,
    0x5e0c0a23, 0x631c0980, 0x67db08f6, 0x6c55087f, 0x70940818, 0x74a007bd, 0x787d076c, 0x7c330723,
};

/// Every float from 2^-13 to 1 falls on one of 104 * 256 positions, and all are encoded here, in
/// one row and through both the long and the short path. Most steps of one unit in a start or a
/// slope change no code at all, so the pieces are compared as well.
TEST(Coders, EncodeSrgbAlongTheirStraightPieces) {
    EXPECT_TRUE(std::equal(std::begin(kSrgbPieces), std::end(kSrgbPieces),
                           fp32_to_srgb8_tab4.begin(), fp32_to_srgb8_tab4.end()));
    constexpr uint32_t kFirstPiece = 114U << 23;
    std::vector<float> values;
    std::vector<uint8_t> expected;
    for (uint32_t piece = 0; piece < std::size(kSrgbPieces); ++piece) {
        for (uint32_t t = 0; t < 256; ++t) {
            const uint32_t bits = kFirstPiece + (piece << 20) + (t << 12) + (t * 7 & 0xFFF);
            values.push_back(std::bit_cast<float>(bits));
            const uint32_t start = (kSrgbPieces[piece] >> 16) * 512;
            const uint32_t slope = kSrgbPieces[piece] & 0xFFFF;
            expected.push_back(static_cast<uint8_t>((start + slope * t) >> 16));
        }
    }
    values.front() = 0x1p-13F;  // Not above the lowest piece: 0.
    expected.front() = 0;
    const resampler_coder coder = plainCoder(RESAMPLER_TYPE_UINT8_SRGB);
    std::vector<uint8_t> codes(values.size());
    coder.encode(codes.data(), static_cast<int>(values.size()), values.data());
    EXPECT_EQ(codes, expected);
    for (size_t i = 0; i < values.size(); ++i)
        ASSERT_EQ(encode(values[i], RESAMPLER_TYPE_UINT8_SRGB), expected[i]) << values[i];
}

TEST(Coders, KeepEveryHalfFloatEvenWhileSubnormalsAreFlushed) {
    const ravok::FloatingPointGuard guard;
    const std::vector<float> values = decodeAll<uint16_t>(RESAMPLER_TYPE_HALF_FLOAT);
    for (int half = 0; half <= UINT16_MAX; ++half) {
        const double expected = support::plainHalfToDouble(half);
        if (std::isnan(expected)) {
            ASSERT_TRUE(std::isnan(values[half])) << half;
        } else {
            ASSERT_EQ(values[half], expected) << half;
            ASSERT_EQ(encode(values[half], RESAMPLER_TYPE_HALF_FLOAT), half);
        }
    }
}

TEST(Coders, KeepAlphaLinearAmongSrgbColours) {
    const resampler_coder coder = resampler_select_coder(resampler_internal_pixel_layout::argb,
                                                         RESAMPLER_TYPE_UINT8_SRGB, false);
    const std::array<float, 12> rgba{1, 0.5F, 0, 0.5F, 0, 0, 0, 1.02F, 0, 0, 0, NAN};
    std::array<uint8_t, 12> argb{};
    coder.encode(argb.data(), 12, rgba.data());
    EXPECT_EQ(argb, (std::array<uint8_t, 12>{128, 255, 188, 0, 255, 0, 0, 0, 0, 0, 0, 0}));
}

}  // namespace
