#include "plugin/dsp/academic_downsampling_clean.h"

namespace plugin {

void DownsamplingOpt_clean::processBuffer(std::span<Stereo> source, std::span<Stereo> target,
                                          int factor) {
    lowpass_.setFactor(factor);
    if (factor > 1) lowpass_.process(source);
    for (size_t i = 0; i < target.size(); ++i) target[i] = source[i * factor];
}

}  // namespace plugin
