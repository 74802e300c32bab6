#include "resampler/coders.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numeric>
#include <vector>

#include "ravok/cpu/fp_control.h"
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

TEST(Coders, FollowTheSrgbCurveBothWays) {
    const std::vector<float> values = decodeAll<uint8_t>(RESAMPLER_TYPE_UINT8_SRGB);
    for (int code = 0; code < 256; ++code) {
        ASSERT_NEAR(values[code], support::plainSrgbToLinear(code / 255.0), 7e-7) << code;
        ASSERT_EQ(encode(values[code], RESAMPLER_TYPE_UINT8_SRGB), code);
    }
    for (float x = 1e-5F; x < 1; x *= 1.001F) {
        ASSERT_NEAR(encode(x, RESAMPLER_TYPE_UINT8_SRGB), 255 * support::plainLinearToSrgb(x), 0.55)
            << x;
    }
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
