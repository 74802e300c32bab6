#include "plugin/filter_client.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "plugin/parameters/parameter_index.h"
#include "ravok/cpu/fp_control.h"
#include "support/allocation_counter.h"
#include "support/plain_filter.h"

namespace plugin {
namespace {

using Channel = std::vector<float>;
using support::FilterKnobs;

/// Plays the same audio through the plug-in and through the plain filter.
class FilterClientTest : public testing::Test {
protected:
    static constexpr int kHostMaxFrames = 1300;

    void activate(double sampleRate) {
        client_->resetFromHost(sampleRate, kHostMaxFrames, 2, 2);
        plain_.reset(sampleRate);
    }

    void set(const FilterKnobs& knobs) {
        knobs_ = knobs;
        client_->param(kInputGain).setFromGUI(knobs.inputGainDb);
        client_->param(kOversampling).setFromGUI(knobs.oversampling);
        client_->param(kMode).setFromGUI(knobs.mode);
        client_->param(kCutoff).setFromGUI(knobs.cutoffHz);
        client_->param(kResonance).setFromGUI(knobs.resonance);
        client_->param(kMix).setFromGUI(knobs.mixPercent);
        client_->param(kOutputGain).setFromGUI(knobs.outputGainDb);
    }

    double between(double low, double high) {
        return std::uniform_real_distribution(low, high)(random_);
    }

    Channel noise(size_t frames, double peak) {
        Channel channel(frames);
        for (float& sample : channel) sample = static_cast<float>(between(-peak, peak));
        return channel;
    }

    void expectSameSound(int frames, double leftPeak, double rightPeak) {
        std::array expected{noise(frames, leftPeak), noise(frames, rightPeak)};
        std::array actual = expected;

        const std::array outputs{actual[0].data(), actual[1].data()};
        const std::array<const float*, 2> inputs{outputs[0], outputs[1]};
        const support::AllocationCounter allocations;
        client_->processAudioFromHost(inputs, outputs, frames, {});
        EXPECT_EQ(allocations.onThisThread(), 0U);

        for (int done = 0; done < frames; done += 512) {
            const int count = std::min(512, frames - done);
            plain_.process(std::span(expected[0]).subspan(done, count),
                           std::span(expected[1]).subspan(done, count), knobs_);
        }
        for (const int channel : {0, 1}) {
            for (int i = 0; i < frames; ++i) {
                ASSERT_NEAR(actual[channel][i], expected[channel][i], 1e-5) << "frame " << i;
            }
        }
    }

private:
    ravok::FloatingPointGuard guard_;
    ravok::Owned<RavokFilterClient> client_ = ravok::Client::create<RavokFilterClient>();
    support::PlainFilter plain_;
    FilterKnobs knobs_;
    std::mt19937 random_{7};
};

TEST_F(FilterClientTest, SoundsLikeThePlainFilterAsItComes) {
    activate(48000);
    expectSameSound(kHostMaxFrames, 0.5, 0.5);
}

TEST_F(FilterClientTest, SoundsLikeThePlainFilterThroughEverySetting) {
    constexpr int kSettings = 3 * 2 * 5;
    const struct {
        int frames;
        double leftPeak, rightPeak;
    } blocks[] = {{kHostMaxFrames, 1, 1}, {1, 1, 1}, {77, 0, 0},
                  {513, 0, 0.01},         {0, 1, 1}, {31, 1, 0}};

    for (const double sampleRate : {44100, 96000, 8000}) {
        activate(sampleRate);
        for (int setting = 0; setting < kSettings; ++setting) {
            SCOPED_TRACE(testing::Message() << sampleRate << " Hz, setting " << setting);
            for (const auto& block : blocks) {
                set({.inputGainDb = block.frames == 31 ? -INFINITY : between(-20, 24),
                     .oversampling = setting % 3,
                     .mode = setting % 2 == 1,
                     .cutoffHz = between(300, 12050),
                     .resonance = setting % 5,
                     .mixPercent = between(0, 100),
                     .outputGainDb = between(-6, 6)});
                ASSERT_NO_FATAL_FAILURE(
                    expectSameSound(block.frames, block.leftPeak, block.rightPeak));
            }
        }
    }
}

}  // namespace
}  // namespace plugin
