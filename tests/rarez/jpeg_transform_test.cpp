// The JPEG decoder's integer transforms against the formula they compute.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <span>

#include "rarez/codecs/jpeg/blocks.h"
#include "rarez/codecs/jpeg/idct.h"
#include "support/plain_idct.h"

namespace rarez::jpeg {
namespace {

using support::CoefficientBlock;

/// Coefficients as an encoder makes them of 8-bit samples: the DC term anywhere in its range, the
/// others smaller as their frequency rises. Only the first `zigzagCount` zig-zag positions are set.
CoefficientBlock randomBlock(std::mt19937& random, int zigzagCount, int lowestFrequencies = 8) {
    CoefficientBlock block{};
    block[0] = int16_t(std::uniform_int_distribution(-1024, 1016)(random));
    for (int k = 1; k < zigzagCount; ++k) {
        const int u = kZigZag[k] % 8;
        const int v = kZigZag[k] / 8;
        if (u >= lowestFrequencies || v >= lowestFrequencies) continue;
        const int range = 700 / (1 + u + v);
        block[kZigZag[k]] = int16_t(std::uniform_int_distribution(-range, range)(random));
    }
    return block;
}

int largestDifference(std::span<const uint8_t> a, std::span<const uint8_t> b) {
    int largest = 0;
    for (size_t i = 0; i < a.size(); ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

TEST(JpegTransform, LoneDCTermsFillTheBlock) {
    for (const auto& [dc, sample] :
         {std::pair{-1024, 0}, {-1020, 1}, {0, 128}, {4, 129}, {1016, 255}}) {
        CoefficientBlock block{};
        block[0] = int16_t(dc);
        std::array<uint8_t, 64> samples{};
        idct(block.data(), 1, samples.data());
        EXPECT_EQ(std::ranges::count(samples, uint8_t(sample)), 64) << dc;
    }
}

// The fixed-point transform rounds once per pass; the exact one rounds at the end.
constexpr int kTransformTolerance = 1;

TEST(JpegTransform, EveryZigzagCountGivesTheFullTransformAndMatchesTheFormula) {
    std::mt19937 random(1);
    for (int count = 1; count <= 64; ++count) {
        for (int trial = 0; trial < 20; ++trial) {
            const CoefficientBlock block = randomBlock(random, count);
            std::array<uint8_t, 64> sparse{};
            std::array<uint8_t, 64> full{};
            idct(block.data(), count, sparse.data());
            idct(block.data(), 64, full.data());
            ASSERT_EQ(sparse, full) << count;
            ASSERT_EQ(full, support::plainIntegerSamples(block)) << count;
            ASSERT_LE(largestDifference(full, support::plainSamples(block)), kTransformTolerance)
                << count;
        }
    }
}

/// Four 8x8 blocks, top left, top right, bottom left, bottom right, as one 16x16 picture.
std::array<uint8_t, 256> toPicture(const std::array<uint8_t, 256>& quadrants) {
    std::array<uint8_t, 256> picture{};
    for (int i = 0; i < 256; ++i) {
        const int x = i % 16;
        const int y = i / 16;
        picture[i] = quadrants[((y / 8) * 2 + x / 8) * 64 + (y % 8) * 8 + x % 8];
    }
    return picture;
}

/// What `upsampleTransform` gives, as one 16x16 picture.
std::array<uint8_t, 256> upsampled(const CoefficientBlock& block, int zigzagCount) {
    std::array<uint8_t, 256> quadrants{};
    upsampleTransform(block.data(), zigzagCount, quadrants.data());
    return toPicture(quadrants);
}

// Each half of the doubled block keeps its lowest four frequencies. That holds the even
// frequencies of the block whole, and the odd ones nearly: frequency 1 at amplitude 100 strays by
// 2.4, frequency 7 by 42.
TEST(JpegTransform, UpsamplingInTheDctDomainKeepsEvenFrequenciesExactly) {
    std::mt19937 random(3);
    for (int count = 1; count <= 64; ++count) {
        CoefficientBlock block = randomBlock(random, count);
        ASSERT_EQ(upsampled(block, count), upsampled(block, 64)) << count;
        for (int i = 0; i < 64; ++i) {
            if ((i % 8) % 2 != 0 || (i / 8) % 2 != 0) block[i] = 0;
        }
        ASSERT_LE(largestDifference(upsampled(block, count), support::plainUpsampledSamples(block)),
                  kTransformTolerance)
            << count;
    }
}

// Every weight of the split takes part: each frequency alone, in both directions and both signs,
// then blocks that hold them all.
TEST(JpegTransform, UpsamplingInTheDctDomainGivesTheFixedPointMapExactly) {
    for (int position = 0; position < 64; ++position) {
        for (const int amplitude : {-613, -97, 211, 700}) {
            CoefficientBlock block{};
            block[position] = int16_t(amplitude);
            ASSERT_EQ(upsampled(block, 64), toPicture(support::plainIntegerUpsampledSamples(block)))
                << position << " " << amplitude;
        }
    }
    std::mt19937 random(5);
    for (int trial = 0; trial < 200; ++trial) {
        const CoefficientBlock block = randomBlock(random, 64);
        ASSERT_EQ(upsampled(block, 64), toPicture(support::plainIntegerUpsampledSamples(block)));
    }
}

TEST(JpegTransform, UpsamplingInTheDctDomainFollowsTheLowestOddFrequency) {
    constexpr int kAmplitude = 100;
    constexpr int kTolerance = 3;  // 2.4 from truncation, and the rounding of the transform
    for (const int position : {1, 8, 9}) {
        CoefficientBlock block{};
        block[position] = kAmplitude;
        EXPECT_LE(largestDifference(upsampled(block, 64), support::plainUpsampledSamples(block)),
                  kTolerance)
            << position;
    }
}

}  // namespace
}  // namespace rarez::jpeg
