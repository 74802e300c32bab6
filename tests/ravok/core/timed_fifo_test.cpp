#include "ravok/core/timed_fifo.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "ravok/core/thread.h"

namespace ravok {
namespace {

constexpr float kSampleRate = 48000;

/// Offers the samples 1, 2, 3 ... in blocks whose length has nothing to do with the stride.
void offerRamp(TimedFIFO<float>& fifo, int count) {
    constexpr int kBlock = 777;
    for (int offered = 0; offered < count; offered += kBlock) {
        std::vector<float> block(std::min(kBlock, count - offered));
        std::iota(block.begin(), block.end(), static_cast<float>(offered + 1));
        fifo.pushData(block, kSampleRate);
    }
}

std::vector<float> read(TimedFIFO<float>& fifo, size_t most, double seconds, int keep = 0) {
    std::vector<float> samples(most);
    samples.resize(fifo.readOldestDataAndDropSome(samples, seconds, keep));
    return samples;
}

TEST(TimedFIFO, KeepsTheLastSampleOfEachStrideAndLosesTheOldest) {
    TimedFIFO<float> fifo(4, 512);
    EXPECT_TRUE(read(fifo, 8, 0).empty());
    offerRamp(fifo, 6 * 512 - 1);
    EXPECT_EQ(read(fifo, 8, 0), (std::vector<float>{1024, 1536, 2048, 2560}));
}

TEST(TimedFIFO, DropsInRealTimeAndCarriesTheFraction) {
    TimedFIFO<float> fifo(4096, 512);
    offerRamp(fifo, 100 * 512);
    // 48000 x 0.101 / 512 = 9.47 samples for each read.
    for (const float dropped : {0, 9, 18, 28})
        EXPECT_EQ(read(fifo, 1, 0.1)[0], (dropped + 1) * 512);
    read(fifo, 8, 1000, 2);
    EXPECT_EQ(read(fifo, 8, 1000, 5), (std::vector<float>{99 * 512, 100 * 512}));
    EXPECT_EQ(read(fifo, 8, 0).size(), 1U);
}

TEST(TimedFIFO, StaysInOrderWhileBothSidesRun) {
    TimedFIFO<float> fifo(64, 4);
    std::atomic<bool> finished = false;
    const Thread writer([&] {
        offerRamp(fifo, 500000);
        finished = true;
    });
    while (!finished) {
        const std::vector<float> samples = read(fifo, 16, 0.0005);
        ASSERT_TRUE(std::is_sorted(samples.begin(), samples.end()));
    }
}

}  // namespace
}  // namespace ravok
