#include <gtest/gtest.h>

#include <complex>

#include "plugin/dsp/moogfilter_qlen.h"
#include "plugin/dsp/saturation_table.h"
#include "plugin/dsp/sine.h"

namespace plugin {
namespace {

constexpr double kSampleRate = 48000;

TEST(SaturationTable, FollowsTanhInsideAndIsFlatOutside) {
    SaturationTable saturate;
    saturate.fill();
    for (float v = -2.9999F; v < 3; v += 0.00137F) {
        const Stereo result = saturate(Stereo{v, -v});
        ASSERT_NEAR(result[0], std::tanh(v), 1e-6) << v;
        ASSERT_NEAR(result[1], -std::tanh(v), 1e-6) << v;
    }

    const std::pair<float, float> edges[] = {{std::nextafter(3.0F, 0.0F), 0.9950548F},
                                             {3, 0.99F},
                                             {-3, -0.99F},
                                             {1e30F, 0.99F},
                                             {-INFINITY, -0.99F},
                                             {NAN, 0}};
    for (const auto& [v, expected] : edges) {
        const Stereo result = saturate(Stereo{1, v});
        EXPECT_NEAR(result[0], std::tanh(1), 1e-6) << v;
        EXPECT_NEAR(result[1], expected, 1e-6) << v;
    }

    // The table's points are computed in single precision, so the middle one is not quite 0.
    const float middle = std::tanh(3000 * 0.001F - 3.0F);
    ASSERT_GT(middle, 2e-7F);
    EXPECT_EQ(saturate(Stereo{0, 0})[0], middle);
}

/// The gain of the linearised ladder, from its transfer function at the rate of its passes.
double smallSignalGain(const Moogfilter::Controls& controls, double hz) {
    constexpr double kFir[] = {0.0040123,  0,         -0.0233215, 0,         0.0716025,
                               0,          0.3976114, 0.2823775,  0.0716025, -0.0334765,
                               -0.0233215, 0,         0.0040123};
    const int n = controls.passes;
    const double k = controls.resonance;
    const double x = 2 / std::numbers::pi * controls.cutoffHz / (n * kSampleRate);
    const double g = 1 - std::exp(-2 * std::tan(x));

    // Stuffing zeros makes n images of the tone, and keeping the last pass folds them back.
    std::complex<double> sum;
    for (int image = 0; image < n; ++image) {
        const std::complex<double> z = std::polar(1.0, kTwoPi * (hz / kSampleRate + image) / n);
        const std::complex<double> stage = g / (z - (1 - g));
        const std::complex<double> loop = k * std::pow(stage, 4) * (1.0 + 1.0 / z) / 2.0;
        std::complex<double> fir;
        for (int i = 0; i < 13; ++i) fir += kFir[i] * std::pow(z, -i);
        sum += std::pow(stage, controls.tappedStage + 1) / (1.0 + loop) * fir * std::pow(z, n);
    }
    return (1 + k / 2) * std::abs(sum) / n;
}

TEST(Moogfilter, QuietTonesFollowTheTransferFunction) {
    constexpr double kQuiet = 0.01;
    const Moogfilter::Controls cases[] = {{12050, 1.5F, 4, 0}, {3000, 2.75F, 4, 0},
                                          {6000, 0.5F, 2, 0},  {9000, 2, 2, 1},
                                          {9000, 1, 4, 2},     {12050, 2, 2, 3}};
    for (const Moogfilter::Controls& controls : cases) {
        for (const double hz : {100, 600, 2000, 5000}) {
            Moogfilter ladder;
            ladder.reset(kSampleRate);
            for (int block = 0; block < 500; ++block) ladder.prepare(controls);
            std::vector<Stereo> signal = sine(hz / kSampleRate, kQuiet, 9600);
            ladder.process(signal, 1);
            const double gain = settledAmplitude(signal, hz / kSampleRate) / kQuiet;
            EXPECT_NEAR(gain / smallSignalGain(controls, hz), 1, 0.002)
                << hz << " Hz, cutoff " << controls.cutoffHz << ", stage " << controls.tappedStage;
        }
    }
}

}  // namespace
}  // namespace plugin
