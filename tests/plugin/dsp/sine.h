#pragma once

#include <cmath>
#include <complex>
#include <numbers>
#include <span>
#include <vector>

#include "plugin/dsp/stereo.h"

namespace plugin {

inline constexpr double kTwoPi = 2 * std::numbers::pi;

/// The same sine on both channels; `frequency` is in cycles per sample.
inline std::vector<Stereo> sine(double frequency, double amplitude, size_t length) {
    std::vector<Stereo> samples(length);
    for (size_t i = 0; i < length; ++i) {
        samples[i] =
            ravok::simd::splat(static_cast<float>(amplitude * std::sin(kTwoPi * frequency * i)));
    }
    return samples;
}

/// The amplitude of one frequency in the second half of the left channel, which must hold a whole
/// number of its cycles.
inline double settledAmplitude(std::span<const Stereo> samples, double frequency) {
    std::complex<double> sum;
    for (size_t i = samples.size() / 2; i < samples.size(); ++i) {
        sum += double{samples[i][0]} * std::polar(1.0, kTwoPi * frequency * i);
    }
    return 4 * std::abs(sum) / samples.size();
}

}  // namespace plugin
