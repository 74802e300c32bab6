#include "ravok/pbrwidgets/color_correction.h"

#include <cmath>

namespace ravok {
namespace {

constexpr int kEntries = 256;

/// NaN gives 0.
constexpr double clamp01(double x) {
    return x > 0 ? (x < 1 ? x : 1) : 0;
}

constexpr double smoothstep(double c) {
    return (3 - 2 * c) * c * c;
}

/// The table entry of `i` in 0..255:
///     v = clamp01((lift (1 - x) + x) gain), with x = i / 255
///     c = clamp01(v ^ (1 / gamma))
///     entry = 255 (smoothstep(c) contrast + c (1 - contrast)), rounded
uint8_t gradeEntry(int i, const UIColorCorrection::Grade& grade) {
    const double x = i / 255.0;
    const double v = clamp01((grade.lift * (1 - x) + x) * grade.gain);
    const auto c = static_cast<double>(
        clamp01(static_cast<double>(std::pow(static_cast<long double>(v), 1.0L / grade.gamma))));
    const double curve = smoothstep(c) * grade.contrast + c * (1 - grade.contrast);
    return static_cast<uint8_t>(std::lround(clamp01(curve) * 255));
}

}  // namespace

UIColorCorrection::UIColorCorrection(UIContext& context) : UIElement(context, flagRaw) {
    for (int channel = 0; channel < 3; ++channel) {
        for (int i = 0; i < kEntries; ++i) table_[kEntries * channel + i] = static_cast<uint8_t>(i);
    }
}

void UIColorCorrection::setLiftGammaGainContrast(float lift, float gamma, float gain,
                                                 float contrast) {
    const Grade grade{lift, gamma, gain, contrast};
    setGrades({grade, grade, grade});
}

void UIColorCorrection::setLiftGammaGainRGB(float liftR, float gammaR, float gainR, float liftG,
                                            float gammaG, float gainG, float liftB, float gammaB,
                                            float gainB) {
    setGrades({Grade{liftR, gammaR, gainR, 0}, Grade{liftG, gammaG, gainG, 0},
               Grade{liftB, gammaB, gainB, 0}});
}

void UIColorCorrection::setLiftGammaGainContrastRGB(float liftR, float gammaR, float gainR,
                                                    float contrastR, float liftG, float gammaG,
                                                    float gainG, float contrastG, float liftB,
                                                    float gammaB, float gainB, float contrastB) {
    setGrades({Grade{liftR, gammaR, gainR, contrastR}, Grade{liftG, gammaG, gainG, contrastG},
               Grade{liftB, gammaB, gainB, contrastB}});
}

void UIColorCorrection::setLiftGammaGainContrastRGB(const Matrix& grades) {
    std::array<Grade, 3> channels;
    for (size_t channel = 0; channel < channels.size(); ++channel) {
        const auto& [lift, gamma, gain, contrast] = grades[channel];
        channels[channel] = {lift, gamma, gain, contrast};
    }
    setGrades(channels);
}

void UIColorCorrection::setGrades(const std::array<Grade, 3>& grades) {
    for (int channel = 0; channel < 3; ++channel) {
        for (int i = 0; i < kEntries; ++i) {
            table_[kEntries * channel + i] = gradeEntry(i, grades[channel]);
        }
    }
    setDirtyWhole();
}

void UIColorCorrection::onDrawRaw(ImageRef<RGBA8> rawMap, std::span<const Box> dirtyRects) {
    const std::span<const uint8_t, kEntries> red = table(0);
    const std::span<const uint8_t, kEntries> green = table(1);
    const std::span<const uint8_t, kEntries> blue = table(2);
    for (const Box& rect : dirtyRects) {
        const ImageRef<RGBA8> part = rawMap.crop(rect);
        for (int32_t y = 0; y < part.h; ++y) {
            for (RGBA8& pixel : part.scanline(y)) {
                pixel = {red[pixel.r], green[pixel.g], blue[pixel.b], pixel.a};
            }
        }
    }
}

}  // namespace ravok
