#include "plugin/dsp/filter_engine.h"

#include <algorithm>
#include <cmath>

namespace plugin {
namespace {

bool isSilent(std::span<const float> channel) {
    return std::all_of(channel.begin(), channel.end(), [](float sample) { return sample == 0; });
}

void silence(std::span<float> channel) {
    std::fill(channel.begin(), channel.end(), 0.0F);
}

}  // namespace

void FilterEngine::reset(double sampleRate, size_t maxFrames) {
    level_.reserve(maxFrames);
    dry_.reserve(maxFrames);
    oversampled_.reserve(maxFrames * kMaxOversampling);
    wet_.reserve(maxFrames);
    ladder_.reset(sampleRate);
}

void FilterEngine::process(const Inputs& inputs, const Outputs& outputs,
                           const FilterSettings& settings) {
    const size_t frames = inputs[0].size();
    level_.resize(frames);
    if (isSilent(inputs[0]) && isSilent(inputs[1])) {
        silence(level_.span());
        for (const std::span<float> output : outputs) silence(output);
        return;
    }

    dry_.resize(frames);
    wet_.resize(frames);
    realloc_oversampling_buffers(settings.oversampling);
    prepare_moog_LP_filters(settings);

    readInputs(inputs, settings.inputGain);
    upsampler_.processBuffer(dry_.span(), oversampled_.span(), settings.oversampling);
    ladder_.process(oversampled_.span(), settings.makeUpGain);
    decimator_.processBuffer(oversampled_.span(), wet_.span(), settings.oversampling);
    writeOutputs(outputs, settings.outputGain);

    mixInForce_ = equalPowerGains(settings.mix);  // heard from the next block on
}

/// A polynomial fit of wet = sin(mix pi / 2) and dry = cos(mix pi / 2), exact at both ends.
FilterEngine::MixGains FilterEngine::equalPowerGains(float mix) {
    constexpr double kFit = 1.4186;
    const double parabola = mix * (1 - mix);
    const auto bulge = static_cast<float>((kFit * parabola + 1) * parabola);
    const float wetRoot = mix + bulge;
    const float dryRoot = 1 - mix + bulge;
    return {.wet = wetRoot * wetRoot, .dry = dryRoot * dryRoot};
}

void FilterEngine::realloc_oversampling_buffers(int factor) {
    oversampled_.resize(dry_.size() * factor);
}

void FilterEngine::prepare_moog_LP_filters(const FilterSettings& settings) {
    ladder_.prepare(settings.ladder);
}

void FilterEngine::readInputs(const Inputs& inputs, float gain) {
    for (size_t i = 0; i < dry_.size(); ++i) {
        const float left = inputs[0][i] * gain;
        const float right = inputs[1][i] * gain;
        dry_[i] = Stereo{left, right};
        level_[i] = (std::abs(left) + std::abs(right)) * 0.5F;
    }
}

void FilterEngine::writeOutputs(const Outputs& outputs, float gain) const {
    for (size_t i = 0; i < dry_.size(); ++i) {
        const Stereo frame = gain * (mixInForce_.wet * wet_[i] + mixInForce_.dry * dry_[i]);
        outputs[0][i] = frame[0];
        outputs[1][i] = frame[1];
    }
}

}  // namespace plugin
