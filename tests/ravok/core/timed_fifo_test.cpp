#include "ravok/core/timed_fifo.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "ravok/core/thread.h"

namespace ravok {
namespace {

constexpr float kSampleRate = 48000;

/// Offers the samples 1, 2, 3 ... in blocks whose length has nothing to do with the stride.
void offerRamp(TimedFIFO<float>& fifo, int count, float sampleRate = kSampleRate) {
    constexpr int kBlock = 777;
    for (int offered = 0; offered < count; offered += kBlock) {
        std::vector<float> block(std::min(kBlock, count - offered));
        std::iota(block.begin(), block.end(), static_cast<float>(offered + 1));
        fifo.pushData(block, sampleRate);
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
    for (int time = 0; time < 2; ++time) {  // and no time passing drops none
        EXPECT_EQ(read(fifo, 8, 0), (std::vector<float>{1024, 1536, 2048, 2560}));
    }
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

    // What the kept samples held back is no fraction to carry: the next read drops 9 again.
    offerRamp(fifo, 20 * 512);
    EXPECT_EQ(read(fifo, 1, 0.1)[0], 100 * 512);
    EXPECT_EQ(read(fifo, 1, 0)[0], 9 * 512);
    // Keeping none, a long wait drops them all.
    read(fifo, 8, 1000);
    EXPECT_TRUE(read(fifo, 8, 0).empty());

    // The time that passes while it is empty still counts: 48000 x 1.01 / 512 = 94.7.
    EXPECT_TRUE(read(fifo, 8, 1).empty());
    offerRamp(fifo, 200 * 512);
    EXPECT_EQ(read(fifo, 1, 0)[0], 512);
    EXPECT_EQ(read(fifo, 1, 0)[0], 95 * 512);
}

TEST(TimedFIFO, ALateReaderWorksOffTheBacklogByItsHaste) {
    // As the meter has it: the reader comes to a backlog, then on each tick the writer offers a
    // tick's samples and the reader reads, dropping for the time that passed, 1 % more.
    constexpr int kStride = 512;
    constexpr int kBacklog = 3000;
    constexpr int kSeconds = 10;
    struct Case {
        float sampleRate;
        int ticksPerSecond;
    };
    for (const Case c : {Case{48000, 60}, {44100, 100}, {96000, 30}}) {
        TimedFIFO<float> fifo(4096, kStride);
        offerRamp(fifo, kBacklog * kStride, c.sampleRate);
        const int tickFrames = static_cast<int>(c.sampleRate) / c.ticksPerSecond;
        const int ticks = kSeconds * c.ticksPerSecond;
        for (int tick = 0; tick < ticks; ++tick) {
            offerRamp(fifo, tickFrames, c.sampleRate);
            read(fifo, 2048, 1.0 / c.ticksPerSecond, 2048);
        }
        const int stored = (kBacklog * kStride + ticks * tickFrames) / kStride;
        const auto dropped = static_cast<int>(c.sampleRate * kSeconds * 1.01 / kStride);
        EXPECT_EQ(read(fifo, 4096, 0).size(), stored - dropped) << c.sampleRate;
    }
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
