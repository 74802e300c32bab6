#pragma once

#include <array>
#include <span>

#include "plugin/dsp/saturation_table.h"
#include "plugin/dsp/stereo.h"

namespace plugin {

/// The four-stage saturating ladder low-pass, for both channels.
///
///     in --(+)--> T --> [s0] --> [s1] --> [s2] --> [s3] --+
///           ^             |                               |
///           |             +--> FIR --> out                |
///           +---- -k <-- T <-- mean of the last two <-----+
///
/// Each stage is a one-pole, s += g (T(input) - T(s)), where T saturates. A sample takes several
/// passes through the ladder, the later ones with zero input: the ladder oversamples by itself,
/// and the FIR is its decimation filter.
class Moogfilter {
public:
    struct Controls {
        float cutoffHz = 12050;
        float resonance = 1.5F;  ///< k, limited to 0 .. 5
        int passes = 4;
        int tappedStage = 0;  ///< 0 .. 3: the stage that feeds the FIR
    };

    /// Silences the ladder. The smoothed cutoff and the pass count carry over.
    void reset(double sampleRate);

    /// Once per block: moves the cutoff one smoothing step and takes over the other controls.
    void prepare(const Controls& controls);

    /// Replaces each sample with the ladder's output for it, times `gain`.
    void process(std::span<Stereo> samples, float gain);

private:
    static constexpr size_t kFirLength = 13;

    struct Stages {
        Stereo s0, s1, s2, s3;
        Stereo previousS3;

        Stereo operator[](int stage) const {
            return stage == 0 ? s0 : stage == 1 ? s1 : stage == 2 ? s2 : s3;
        }
    };

    /// The FIR's input. Every value is stored twice, so the newest 13 always lie in one piece.
    class DelayLine {
    public:
        void push(Stereo value);
        std::span<const Stereo, kFirLength> newestFirst() const;

    private:
        std::array<Stereo, 2 * kFirLength> values_{};
        size_t newest_ = 0;
    };

    Stereo processSampleLPF_optimized(Stages& stages, Stereo input);
    Stages pass(const Stages& stages, Stereo drive) const;
    Stereo firOutput() const;

    double sampleRate_ = 0;
    float smoothing_ = 1;
    float smoothedCutoffHz_ = 1000;

    Stereo g_{};
    Stereo k_{};
    int passes_ = 2;
    int tappedStage_ = 0;

    Stages stages_{};
    DelayLine delayLine_;
    SaturationTable saturate_;
};

}  // namespace plugin
