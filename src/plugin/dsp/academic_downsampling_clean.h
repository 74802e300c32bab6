#pragma once

#include <span>

#include "plugin/dsp/nyquist_lowpass.h"
#include "plugin/dsp/stereo.h"

namespace plugin {

/// Lowers the sample rate by filtering away what would alias and keeping every factor-th sample.
class DownsamplingOpt_clean {
public:
    /// `source` is `factor` times as long as `target` and is filtered in place. A factor of 1
    /// only copies.
    void processBuffer(std::span<Stereo> source, std::span<Stereo> target, int factor);

private:
    NyquistLowpass lowpass_;
};

}  // namespace plugin
