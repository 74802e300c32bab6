#include "plugin/dsp/filter_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

namespace plugin {
namespace {

constexpr size_t kFrames = 512;
using Channel = std::vector<float>;
using Block = std::array<Channel, 2>;

Block tone() {
    Channel channel(kFrames);
    for (size_t i = 0; i < kFrames; ++i)
        channel[i] = 0.5F * std::sin(0.05F * static_cast<float>(i));
    return {channel, channel};
}

Block filtered(FilterEngine& engine, Block block, const FilterSettings& settings = {}) {
    engine.process({block[0], block[1]}, {block[0], block[1]}, settings);
    return block;
}

/// NaN when any sample is.
float peak(const Channel& channel) {
    float largest = 0;
    for (const float sample : channel) {
        if (std::isnan(sample)) return sample;
        largest = std::max(largest, std::abs(sample));
    }
    return largest;
}

TEST(FilterEngine, ABadSampleSpoilsOnlyItsOwnChannelAndBlock) {
    for (const int factor : {1, 2, 4}) {
        for (const float bad : {NAN, INFINITY, -FLT_MAX}) {
            for (const size_t position : {size_t{0}, kFrames - 1}) {
                const FilterSettings settings{.inputGain = 2, .oversampling = factor, .ladder = {}};
                FilterEngine engine;
                FilterEngine unharmed;
                engine.reset(48000, kFrames);
                unharmed.reset(48000, kFrames);
                Block spoilt = tone();
                spoilt[0][position] = bad;
                EXPECT_EQ(filtered(engine, spoilt, settings)[1],
                          filtered(unharmed, tone(), settings)[1]);

                const Block next = filtered(engine, tone(), settings);
                const Block expected = filtered(unharmed, tone(), settings);
                EXPECT_LT(peak(next[0]), 6) << factor << ' ' << bad;
                EXPECT_NEAR(next[0].back(), expected[0].back(), 0.01) << factor << ' ' << bad;
                EXPECT_EQ(next[1], expected[1]);
            }
        }
    }
}

TEST(FilterEngine, StaysBoundedAtAnySampleRate) {
    for (const double rate : {1e-300, 1.0, 1234.0, 4000.0, 768000.0, 1e300}) {
        FilterEngine engine;
        engine.reset(rate, kFrames);
        const FilterSettings settings{.ladder = {.resonance = 2.75F, .passes = 2}};
        for (int block = 0; block < 20; ++block) {
            ASSERT_LT(peak(filtered(engine, tone(), settings)[0]), 20) << rate;
        }
    }
}

TEST(FilterEngine, MixesAtEqualPowerOneBlockLate) {
    FilterEngine engine;
    engine.reset(48000, kFrames);
    FilterSettings settings{.ladder = {}, .makeUpGain = 0, .mix = 0};  // leaves only the dry signal
    EXPECT_EQ(peak(filtered(engine, tone(), settings)[0]), 0);
    settings.mix = 0.5F;
    EXPECT_EQ(filtered(engine, tone(), settings), tone());
    EXPECT_NEAR(filtered(engine, tone(), settings)[0][30] / tone()[0][30], 0.8386625 * 0.8386625,
                1e-6);
}

TEST(FilterEngine, ReportsTheInputLevelAfterGainAndZeroForSilence) {
    FilterEngine engine;
    engine.reset(48000, kFrames);
    const auto level = [&] {
        return Channel(engine.inputLevel().begin(), engine.inputLevel().end());
    };
    filtered(engine, {Channel{0.5F, 0, 1}, Channel{-0.25F, 0, 0}}, {.inputGain = 2, .ladder = {}});
    EXPECT_EQ(level(), (Channel{0.75F, 0, 1}));

    const Block silence{Channel(2), Channel(2)};
    EXPECT_EQ(filtered(engine, silence), silence);
    EXPECT_EQ(level(), silence[0]);
}

TEST(FilterEngine, TakesANaNAmongZerosForSignal) {
    FilterEngine engine;
    engine.reset(48000, kFrames);
    const FilterSettings dry{.ladder = {}, .mix = 0};
    filtered(engine, tone(), dry);  // the dry signal alone from the next block on

    const Block heard = filtered(engine, {Channel{0, 0, 0}, Channel{0, NAN, 0}}, dry);
    EXPECT_TRUE(std::isnan(engine.inputLevel()[1]));
    EXPECT_TRUE(std::isnan(heard[1][1]));
    EXPECT_EQ(heard[0], (Channel{0, 0, 0}));
}

}  // namespace
}  // namespace plugin
