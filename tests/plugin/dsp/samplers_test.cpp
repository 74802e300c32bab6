#include <gtest/gtest.h>

#include "plugin/dsp/academic_downsampling_clean.h"
#include "plugin/dsp/academic_oversampling_clean.h"
#include "plugin/dsp/sine.h"

namespace plugin {
namespace {

constexpr size_t kFrames = 2000;

/// A second-order Butterworth low-pass at half the base rate; `frequency` is in cycles per frame.
double butterworthGain(double frequency, int factor) {
    const double ratio = std::tan(kTwoPi * frequency / factor / 2) / std::tan(kTwoPi / factor / 4);
    return 1 / std::sqrt(1 + std::pow(ratio, 4));
}

TEST(Samplers, PassTheToneAndDampItsImageAsAButterworthFilterDoes) {
    UpsamplingOpt_clean upsampler;
    DownsamplingOpt_clean decimator;
    for (const int factor : {2, 4, 8}) {
        for (const double tone : {0.01, 0.2, 0.45}) {
            const double image = 1 - tone;
            std::vector<Stereo> fast(kFrames * factor);
            upsampler.processBuffer(sine(tone, 1, kFrames), fast, factor);
            EXPECT_NEAR(settledAmplitude(fast, tone / factor), butterworthGain(tone, factor), 1e-5);
            EXPECT_NEAR(settledAmplitude(fast, image / factor), butterworthGain(image, factor),
                        1e-5);

            fast = sine(image / factor, 1, fast.size());
            std::vector<Stereo> slow(kFrames);
            decimator.processBuffer(fast, slow, factor);
            EXPECT_NEAR(settledAmplitude(slow, tone), butterworthGain(image, factor), 1e-5);
        }
    }
}

}  // namespace
}  // namespace plugin
