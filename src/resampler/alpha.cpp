#include "resampler/alpha.h"

#include <utility>

#include "ravok/cpu/simd.h"
#include "resampler/scale.h"

namespace {

namespace simd = ravok::simd;
using simd::F32x4;

constexpr int kAlphaLane = 3;

/// The colours times `factor`, with the pixel's own alpha.
F32x4 scale_colours(F32x4 pixel, float factor) {
    return simd::select(simd::I32x4{0, 0, 0, -1}, pixel, pixel * factor);
}

bool is_transparent(float alpha) {
    return alpha < kResamplerSmall;
}

}  // namespace

void resampler_fancy_alpha_weight_4ch(float* buffer, int32_t count) {
    const float* straight = buffer + count / 4 * 3;
    for (int32_t i = 0; i < count; i += 4, buffer += 7) {
        const auto pixel = simd::load<F32x4>(straight + i);
        // The second store puts alpha over the first one's spare lane.
        simd::store(buffer + kAlphaLane, simd::shuffle<3, 0, 1, 2>(pixel) * pixel[kAlphaLane]);
        simd::store(buffer, pixel);
    }
}

void resampler_fancy_alpha_weight_2ch(float* buffer, int32_t count) {
    const float* straight = buffer + count / 2;
    for (int32_t i = 0; i < count; i += 2, buffer += 3) {
        const float value = straight[i];
        const float alpha = straight[i + 1];
        buffer[0] = value;
        buffer[1] = alpha;
        buffer[2] = value * alpha;
    }
}

void resampler_fancy_alpha_unweight_4ch(float* buffer, int32_t count) {
    const float* wide = buffer;
    for (int32_t i = 0; i < count; i += 4, wide += 7) {
        const float alpha = wide[kAlphaLane];
        const F32x4 weighted = simd::shuffle<1, 2, 3, 0>(simd::load<F32x4>(wide + kAlphaLane));
        simd::store(buffer + i, is_transparent(alpha) ? simd::load<F32x4>(wide)
                                                      : scale_colours(weighted, 1.0F / alpha));
    }
}

void resampler_fancy_alpha_unweight_2ch(float* buffer, int32_t count) {
    const float* wide = buffer;
    for (int32_t i = 0; i < count; i += 2, wide += 3) {
        const float alpha = wide[1];
        buffer[i] = is_transparent(alpha) ? wide[0] : wide[2] / alpha;
        buffer[i + 1] = alpha;
    }
}

void resampler_simple_alpha_weight_4ch(float* buffer, int32_t count) {
    for (int32_t i = 0; i < count; i += 4) {
        const auto pixel = simd::load<F32x4>(buffer + i);
        simd::store(buffer + i, scale_colours(pixel, pixel[kAlphaLane]));
    }
}

void resampler_simple_alpha_weight_2ch(float* buffer, int32_t count) {
    for (int32_t i = 0; i < count; i += 2) buffer[i] *= buffer[i + 1];
}

void resampler_simple_alpha_unweight_4ch(float* buffer, int32_t count) {
    for (int32_t i = 0; i < count; i += 4) {
        const auto pixel = simd::load<F32x4>(buffer + i);
        const float alpha = pixel[kAlphaLane];
        if (!is_transparent(alpha)) simd::store(buffer + i, scale_colours(pixel, 1.0F / alpha));
    }
}

void resampler_simple_alpha_unweight_2ch(float* buffer, int32_t count) {
    for (int32_t i = 0; i < count; i += 2) {
        if (!is_transparent(buffer[i + 1])) buffer[i] /= buffer[i + 1];
    }
}

void resampler_simple_flip_3ch(float* buffer, int32_t count) {
    for (int32_t i = 0; i < count; i += 3) std::swap(buffer[i], buffer[i + 2]);
}
