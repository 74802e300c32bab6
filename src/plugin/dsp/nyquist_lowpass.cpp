#include "plugin/dsp/nyquist_lowpass.h"

#include <cmath>
#include <numbers>

namespace plugin {

void NyquistLowpass::setFactor(int factor) {
    if (factor == factor_) return;
    factor_ = factor;
    state_ = State{};

    // The bilinear transform of H(s) = 1 / (s^2 + sqrt(2) s + 1), with its corner at w0.
    const double w0 = std::numbers::pi / factor;
    const double cosine = std::cos(w0);
    const double alpha = std::sin(w0) / std::numbers::sqrt2;
    const auto normalised = [a0 = 1 + alpha](double c) { return static_cast<float>(c / a0); };
    coefficients_ = {.b0 = normalised(0.5 * (1 - cosine)),
                     .b1 = normalised(1 - cosine),
                     .b2 = normalised(0.5 * (1 - cosine)),
                     .a1 = normalised(-2 * cosine),
                     .a2 = normalised(1 - alpha)};
}

void NyquistLowpass::process(std::span<Stereo> samples) {
    const auto [b0, b1, b2, a1, a2] = coefficients_;
    State s = state_;
    for (Stereo& sample : samples) {
        const Pair x = ravok::simd::widenLow(sample);
        const Pair y = b0 * x + b1 * s.x1 + b2 * s.x2 - a1 * s.y1 - a2 * s.y2;
        s = {.x1 = x, .x2 = s.x1, .y1 = y, .y2 = s.y1};
        sample = ravok::simd::narrow(y);
    }
    state_ = s;
    clearSpoiltChannels();
}

void NyquistLowpass::clearSpoiltChannels() {
    // Whatever is not finite reaches the output at once and stays there.
    for (const int channel : {0, 1}) {
        if (std::isfinite(state_.y1[channel])) continue;
        state_.x1[channel] = state_.x2[channel] = state_.y1[channel] = state_.y2[channel] = 0;
    }
}

}  // namespace plugin
