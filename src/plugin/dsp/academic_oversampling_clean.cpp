#include "plugin/dsp/academic_oversampling_clean.h"

#include <algorithm>

namespace plugin {

void UpsamplingOpt_clean::processBuffer(std::span<const Stereo> source, std::span<Stereo> target,
                                        int factor) {
    lowpass_.setFactor(factor);
    std::fill(target.begin(), target.end(), Stereo{});
    // The zeros thin the signal out by the factor; the kept samples make up for it.
    for (size_t i = 0; i < source.size(); ++i) {
        target[i * factor] = source[i] * static_cast<float>(factor);
    }
    if (factor > 1) lowpass_.process(target);
}

}  // namespace plugin
