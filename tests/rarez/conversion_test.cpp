#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "support/pictures.h"

namespace rarez {
namespace {

using enum PixelType;
using support::Bytes;
using Samples = std::vector<float>;

template <class Visit>
void withSampleOf(PixelType type, Visit visit) {
    switch (int(type) % 3) {
        case 0: return visit(uint8_t{});
        case 1: return visit(uint16_t{});
        default: return visit(float{});
    }
}

/// One row through `convertTo`, with its samples as numbers on both sides.
Samples convert(PixelType source, const Samples& samples, PixelType target) {
    Bytes bytes;
    withSampleOf(source, [&]<class Sample>(Sample) {
        const std::vector<Sample> typed(samples.begin(), samples.end());
        bytes.resize(typed.size() * sizeof(Sample));
        std::memcpy(bytes.data(), typed.data(), bytes.size());
    });
    Image image = support::makePicture(source, int(bytes.size()) / pixelTypeSize(source), 1, bytes);
    image.convertTo(target);
    bytes = support::pixelsOf(image);

    Samples result;
    withSampleOf(target, [&]<class Sample>(Sample) {
        std::vector<Sample> typed(bytes.size() / sizeof(Sample));
        std::memcpy(typed.data(), bytes.data(), bytes.size());
        result.assign(typed.begin(), typed.end());
    });
    return result;
}

/// The rules, one pixel at a time.
struct PlainType {
    explicit PlainType(PixelType type)
        : scale(std::array{255.0F, 65535.0F, 1.0F}[int(type) % 3]),
          colours(int(type) < 9 ? 1 : 3),
          hasAlpha(int(type) % 9 >= 3),
          isPremultiplied(int(type) % 9 >= 6) {}

    bool isPlainBytes() const { return scale == 255 && !isPremultiplied; }

    std::array<float, 4> read(const float* pixel) const {
        std::array<float, 4> rgba = {0, 0, 0, hasAlpha ? pixel[colours] / scale : 1};
        for (int c = 0; c < 3; ++c) {
            rgba[c] = pixel[c % colours] / scale;
            if (isPremultiplied && rgba[3] != 0) rgba[c] /= rgba[3];
        }
        return rgba;
    }

    void write(const std::array<float, 4>& rgba, bool grayIsRed, Samples& out) const {
        const auto put = [&](float value) {
            out.push_back(scale == 1 ? value : std::clamp(std::trunc(value + 0.5F), 0.0F, scale));
        };
        const float factor = isPremultiplied ? rgba[3] : 1;
        if (colours == 1 && !grayIsRed) {
            put((rgba[0] + rgba[1] + rgba[2]) * factor * scale / 3);
        } else {
            for (int c = 0; c < colours; ++c) put(rgba[c] * factor * scale);
        }
        if (hasAlpha) put(rgba[3] * scale);
    }

    float scale;
    int colours;
    bool hasAlpha;
    bool isPremultiplied;
};

TEST(Conversion, AgreesWithThePlainRulesBetweenAllTypes) {
    std::mt19937 random(1);
    for (int pair = 0; pair < kPixelTypeCount * kPixelTypeCount; ++pair) {
        const auto source = PixelType(pair / kPixelTypeCount);
        const auto target = PixelType(pair % kPixelTypeCount);
        const PlainType from(source);
        const PlainType to(target);
        const size_t channels = from.colours + from.hasAlpha;

        Samples samples((29 + pair % 4) * channels);
        for (float& sample : samples) {
            sample = from.scale == 1 ? float(random() % 1400) / 1000 - 0.2F
                                     : float(random() % (int(from.scale) + 1));
            if (random() % 8 == 0) sample = 0;
        }
        Samples expected;
        for (size_t i = 0; i < samples.size(); i += channels) {
            to.write(from.read(&samples[i]), from.isPlainBytes() && to.isPlainBytes(), expected);
        }
        ASSERT_EQ(convert(source, samples, target), source == target ? samples : expected)
            << int(source) << " to " << int(target);
    }
}

TEST(Conversion, WorkedExamples) {
    const struct {
        PixelType source;
        Samples samples;
        PixelType target;
        Samples expected;
    } cases[] = {
        {rgb8, {200, 100, 50}, gray8, {200}},
        {rgb16, {51400, 25700, 12850}, gray8, {117}},
        {rgbaPremul8, {64, 32, 0, 128}, rgba8, {128, 64, 0, 128}},
        {rgbaPremul8, {10, 20, 30, 0}, rgba8, {10, 20, 30, 0}},
        {rgbaF32, {1, 1, 1, 0.5F}, rgbaPremulF32, {0.5F, 0.5F, 0.5F, 0.5F}},
        // Out of range, a colour saturates rather than wraps.
        {rgbaPremul8, {200, 0, 0, 100}, rgb8, {255, 0, 0}},
        {rgbF32, {1.01F, -0.5F, NAN}, rgb16, {65535, 0, 0}},
        {rgbaF32, {INFINITY, -INFINITY, NAN, 1e20F}, rgba8, {255, 0, 0, 255}},
    };
    for (const auto& c : cases) EXPECT_EQ(convert(c.source, c.samples, c.target), c.expected);
}

}  // namespace
}  // namespace rarez
