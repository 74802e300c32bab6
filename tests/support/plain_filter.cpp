#include "support/plain_filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace support {
namespace {

constexpr float kFir[13] = {0.0040123053F, -2.1951785e-18F, -0.023321524F, -2.1951785e-18F,
                            0.071602523F,  -2.1951785e-18F, 0.39761135F,   0.28237751F,
                            0.071602523F,  -0.033476505F,   -0.023321524F, -2.1951785e-18F,
                            0.0040123053F};

float linearGain(double decibels) {
    return std::exp(static_cast<float>(decibels) * 0.115129255F);
}

}  // namespace

void PlainFilter::Ladder::reset(float rate) {
    s = {};
    previousS3 = 0;
    delay = {};
    smoothing = 1 - std::exp(-1 / (0.0005F * rate));
    for (int i = 0; i <= 6000; ++i) table[i] = std::tanh(static_cast<float>(i) * 0.001F - 3.0F);
}

void PlainFilter::Ladder::prepare(double rate, const FilterKnobs& knobs) {
    cutoff += (std::max(20.0F, static_cast<float>(knobs.cutoffHz)) - cutoff) * smoothing;
    const float x = std::min(static_cast<float>(cutoff * 0.63661975F / (passes * rate)), 0.5F);
    const float t = x + 0.33333334F * (x * x * x) + 0.13333334F * (x * x * x * x * x) +
                    0.053968254F * (x * x * x * x * x * x * x);
    const float y = -2 * t;
    g = 1 - (1 + y + 0.5F * (y * y) + 0.16666667F * (y * y * y) + 0.041666668F * (y * y * y * y));
    k = std::array{0.5F, 1.0F, 1.5F, 2.0F, 2.75F}[knobs.resonance];
    passes = knobs.mode ? 2 : 4;
    stage = knobs.stage;
}

float PlainFilter::Ladder::saturate(float v) const {
    if (v >= 3.0F) return 0.99F;
    if (v <= -3.0F) return -0.99F;
    const float position = (v + 3.0F) * 1000.0F;
    const int i = static_cast<int>(position);
    const float fraction = position - static_cast<float>(i);
    return fraction > 0 ? table[i] + fraction * (table[i + 1] - table[i]) : table[i];
}

float PlainFilter::Ladder::process(float x) {
    float out = x;
    for (int pass = 0; pass < passes; ++pass) {
        const float in = pass == 0 ? x : 0;
        const float t0 = saturate(s[0]);
        const float t1 = saturate(s[1]);
        const float t2 = saturate(s[2]);
        const float t3 = saturate(s[3]);
        const float feedback = saturate((s[3] + previousS3) * 0.5F);
        const float tu = saturate(in * (1 + 0.5F * k) - k * feedback);
        previousS3 = s[3];
        s[0] += g * (tu - t0);
        s[1] += g * (t0 - t1);
        s[2] += g * (t1 - t2);
        s[3] += g * (t2 - t3);

        delay[0] = s[stage];
        out = 0;
        for (int i = 0; i < 13; ++i) out += kFir[i] * delay[i];
        for (int i = 12; i > 0; --i) delay[i] = delay[i - 1];
    }
    return out;
}

void PlainFilter::Biquad::run(std::span<float> samples, int newFactor, double rate) {
    if (newFactor != factor) {
        factor = newFactor;
        const double w0 = 2 * std::numbers::pi * (rate / 2) / (rate * factor);
        const double alpha = std::sin(w0) / 1.4142135623730951;
        const double a0 = 1 + alpha;
        b0 = b2 = static_cast<float>(0.5 * (1 - std::cos(w0)) / a0);
        b1 = static_cast<float>((1 - std::cos(w0)) / a0);
        a1 = static_cast<float>(-2 * std::cos(w0) / a0);
        a2 = static_cast<float>((1 - alpha) / a0);
        x1 = x2 = y1 = y2 = 0;
    }
    if (factor == 1) return;
    for (float& sample : samples) {
        const double x = sample;
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        sample = static_cast<float>(y);
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
    }
}

void PlainFilter::reset(double sampleRate) {
    rate_ = sampleRate;
    for (Channel& channel : channels_) channel.ladder.reset(static_cast<float>(sampleRate));
}

void PlainFilter::process(std::span<float> left, std::span<float> right, const FilterKnobs& knobs) {
    const size_t frames = left.size();
    bool silent = true;
    for (size_t i = 0; i < frames; ++i) silent = silent && left[i] == 0 && right[i] == 0;
    if (silent) return;

    const std::array audio{left, right};
    const int factor = 1 << knobs.oversampling;
    const float inputGain = linearGain(knobs.inputGainDb);
    for (int c = 0; c < 2; ++c) {
        Channel& channel = channels_[c];
        channel.dry.resize(frames);
        channel.oversampled.assign(frames * factor, 0);
        for (size_t i = 0; i < frames; ++i) {
            channel.dry[i] = audio[c][i] * inputGain;
            channel.oversampled[i * factor] = channel.dry[i] * static_cast<float>(factor);
        }
        channel.up.run(channel.oversampled, factor, rate_);
        channel.ladder.prepare(rate_, knobs);
    }

    const float makeUp = knobs.stage == 0 ? 6 : 8;
    for (size_t i = 0; i < frames * factor; ++i) {
        for (Channel& channel : channels_) {
            channel.oversampled[i] = channel.ladder.process(channel.oversampled[i]) * makeUp;
        }
    }

    const float outputGain = linearGain(knobs.outputGainDb);
    for (int c = 0; c < 2; ++c) {
        Channel& channel = channels_[c];
        channel.down.run(channel.oversampled, factor, rate_);
        for (size_t i = 0; i < frames; ++i) {
            const float filtered = channel.oversampled[i * factor];
            audio[c][i] = outputGain * (wet_ * filtered + dry_ * channel.dry[i]);
        }
    }

    const float m = static_cast<float>(knobs.mixPercent) / 100;
    float t = m * (1 - m);
    t = static_cast<float>((1.4186 * t + 1) * t);
    wet_ = (m + t) * (m + t);
    dry_ = (1 - m + t) * (1 - m + t);
}

}  // namespace support
