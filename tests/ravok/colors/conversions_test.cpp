#include "ravok/colors/conversions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/images.h"

namespace ravok {
namespace {

template <class Payload>
Payload convert(const Color& color) {
    return std::get<Payload>(toColorSpace(color, Color{Payload{}}.colorspace()).payload);
}

TEST(Color, BytesSurviveTheWiderSpaces) {
    for (int level = 0; level < 256; ++level) {
        const RGBA8 bytes{static_cast<uint8_t>(level), 128, 0, 255};
        const auto floats = convert<RGBAf>({bytes});
        const auto words = convert<RGBA16>({bytes});
        EXPECT_EQ(floats, (RGBAf{level / 255.0F, 128 / 255.0F, 0, 1}));
        EXPECT_EQ(words, (RGBA16{static_cast<uint16_t>(level * 257), 128 * 257, 0, 65535}));
        EXPECT_EQ(toRGBA8({floats}), bytes);
        EXPECT_EQ(toRGBA8({words}), bytes);
    }
}

TEST(Color, FloatsAreRoundedAndClampedAlikeForBothDepths) {
    EXPECT_EQ(convert<RGBA8>({RGBAf{0.5F, 1.5F, -0.5F, 1}}), (RGBA8{128, 255, 0, 255}));
    EXPECT_EQ(convert<RGBA16>({RGBAf{0.5F, 1.5F, -0.5F, 1}}), (RGBA16{32768, 65535, 0, 65535}));
    EXPECT_EQ(convert<RGBA16>({RGBAf{NAN, INFINITY, -INFINITY, 1e30F}}),
              (RGBA16{0, 65535, 0, 65535}));
}

TEST(Color, HslFollowsTheColourWheel) {
    const struct {
        HSLAf hsl;
        RGBAf rgb;
    } cases[] = {
        {{0, 1, 0.5F, 1}, {1, 0, 0, 1}},
        {{120, 1, 0.5F, 0.25F}, {0, 1, 0, 0.25F}},
        {{240, 1, 0.5F, 1}, {0, 0, 1, 1}},
        {{15, 1, 0.5F, 1}, {1, 0.25F, 0, 1}},
        {{14.6F, 1, 0.5F, 1}, {1, 0.25F, 0, 1}},  // whole degrees
        {{-90, 1, 0.5F, 1}, {0.5F, 0, 1, 1}},
        {{-451, 1, 0.5F, 1}, {0.5F, 0, 1, 1}},  // truncated toward zero, to -90
        {{210, 0.5F, 0.75F, 1}, {0.625F, 0.75F, 0.875F, 1}},
        {{77, 0.6F, 0, 1}, {0, 0, 0, 1}},
        {{77, 0.6F, 1, 1}, {1, 1, 1, 1}},
        {{NAN, 1, 0.5F, 1}, {1, 0, 0, 1}},
    };
    for (const auto& c : cases) EXPECT_EQ(convert<RGBAf>({c.hsl}), c.rgb) << c.hsl.h;
}

TEST(ColorDeathTest, OnlyAColourInHslConvertsToHsl) {
    const Color hsl{HSLAf{400, 2, 3, 4}};
    const Color bytes{RGBA8{1, 2, 3, 4}};
    EXPECT_EQ(toColorSpace(hsl, Colorspace::hslaf), hsl);
    EXPECT_EQ(convertToIntermediate(bytes, Colorspace::rgba8), bytes);
    EXPECT_DEATH(toColorSpace(bytes, Colorspace::hslaf), "no conversion");
    EXPECT_DEATH(convertToIntermediate(hsl, Colorspace::rgba8), "no conversion");
}

}  // namespace
}  // namespace ravok
