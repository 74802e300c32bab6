#pragma once

#include <array>
#include <span>

#include "plugin/dsp/academic_downsampling_clean.h"
#include "plugin/dsp/academic_oversampling_clean.h"
#include "plugin/dsp/moogfilter_qlen.h"
#include "plugin/dsp/stereo.h"
#include "ravok/core/vec.h"

namespace plugin {

/// What the engine needs to know for one block. Gains are linear.
struct FilterSettings {
    float inputGain = 1;
    int oversampling = 4;  ///< 1 .. FilterEngine::kMaxOversampling
    Moogfilter::Controls ladder;
    float makeUpGain = 6;
    float mix = 1;  ///< 0 is dry, 1 is wet
    float outputGain = 1;
};

/// The whole signal path:
///
///     input gain -+-> upsample -> ladder -> decimate -> mix -> output gain
///                 +--------------- dry ------------------^
///
/// `reset` allocates and runs on the main thread while no audio is processed. The rest runs on the
/// audio thread and neither allocates nor locks.
class FilterEngine {
public:
    static constexpr int kMaxOversampling = 8;

    /// Left, then right. An output may be the same memory as an input.
    using Inputs = std::array<std::span<const float>, 2>;
    using Outputs = std::array<std::span<float>, 2>;

    void reset(double sampleRate, size_t maxFrames);

    /// All four channels have one length, at most `maxFrames`. A block of exact zeros is answered
    /// with zeros and changes no state, so a silent track costs nothing.
    void process(const Inputs& inputs, const Outputs& outputs, const FilterSettings& settings);

    /// For each frame of the last block, the mean magnitude of both channels after input gain.
    std::span<const float> inputLevel() const { return level_.span(); }

private:
    struct MixGains {
        float wet;
        float dry;
    };

    static MixGains equalPowerGains(float mix);

    void readInputs(const Inputs& inputs, float gain);
    void realloc_oversampling_buffers(int factor);
    void prepare_moog_LP_filters(const FilterSettings& settings);
    void writeOutputs(const Outputs& outputs, float gain) const;

    UpsamplingOpt_clean upsampler_;
    Moogfilter ladder_;
    DownsamplingOpt_clean decimator_;
    MixGains mixInForce_{.wet = 1, .dry = 0};

    // Reserved at reset; a block only sets their lengths.
    ravok::Vec<float> level_;
    ravok::Vec<Stereo> dry_;
    ravok::Vec<Stereo> oversampled_;
    ravok::Vec<Stereo> wet_;
};

}  // namespace plugin
