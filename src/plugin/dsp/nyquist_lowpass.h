#pragma once

#include <span>

#include "plugin/dsp/stereo.h"
#include "ravok/cpu/simd.h"

namespace plugin {

/// A Butterworth biquad for an oversampled signal, with its corner at the base rate's Nyquist
/// frequency. It runs in double precision.
class NyquistLowpass {
public:
    /// A change of factor redesigns the filter and clears its state.
    void setFactor(int factor);

    /// Filters in place. A channel that a NaN or an overflow has spoilt starts afresh next time.
    void process(std::span<Stereo> samples);

private:
    using Pair = ravok::simd::F64x2;

    struct Coefficients {
        double b0, b1, b2, a1, a2;
    };

    /// The last two inputs and outputs of both channels.
    struct State {
        Pair x1, x2, y1, y2;
    };

    void clearSpoiltChannels();

    int factor_ = 0;
    Coefficients coefficients_{};
    State state_{};
};

}  // namespace plugin
