#pragma once

#include <span>

#include "plugin/dsp/nyquist_lowpass.h"
#include "plugin/dsp/stereo.h"

namespace plugin {

/// Raises the sample rate by stuffing zeros between the samples and filtering the images away.
class UpsamplingOpt_clean {
public:
    /// `target` is `factor` times as long as `source`. A factor of 1 only copies.
    void processBuffer(std::span<const Stereo> source, std::span<Stereo> target, int factor);

private:
    NyquistLowpass lowpass_;
};

}  // namespace plugin
