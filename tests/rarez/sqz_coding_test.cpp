#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <set>
#include <vector>

#include "rarez/codecs/sqz/subband.h"
#include "support/bit_writer.h"

namespace rarez::sqz {
namespace {

using Position = std::pair<uint32_t, uint32_t>;

std::vector<Position> scanOf(ScanOrder order, uint32_t width, uint32_t height) {
    SQZ_scan_context_t scan;
    EXPECT_EQ(SQZ_scan_init(scan, order, width, height), 0);
    std::vector<Position> positions;
    do {
        positions.emplace_back(scan.x, scan.y);
    } while (scan.next(scan) && positions.size() <= size_t{width} * height);
    return positions;
}

TEST(SqzScan, FollowsEachOrder) {
    using enum ScanOrder;
    EXPECT_EQ(scanOf(raster, 3, 2),
              (std::vector<Position>{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}));
    EXPECT_EQ(scanOf(morton, 5, 3), (std::vector<Position>{{0, 0},
                                                           {1, 0},
                                                           {0, 1},
                                                           {1, 1},
                                                           {2, 0},
                                                           {3, 0},
                                                           {2, 1},
                                                           {3, 1},
                                                           {0, 2},
                                                           {1, 2},
                                                           {2, 2},
                                                           {3, 2},
                                                           {4, 0},
                                                           {4, 1},
                                                           {4, 2}}));
    for (const ScanOrder order : {morton, hilbert}) {
        EXPECT_EQ(scanOf(order, 1, 1), (std::vector<Position>{{0, 0}}));
    }

    // Blocks 4 wide and a band as high as the picture: the first block column snakes down, the
    // second one up from its bottom row.
    const std::vector<Position> snaking = scanOf(snake, 9, 5);
    const std::vector<Position> start = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1},
                                         {2, 1}, {1, 1}, {0, 1}, {0, 2}};
    EXPECT_TRUE(std::equal(start.begin(), start.end(), snaking.begin()));
    EXPECT_EQ(snaking[19], Position(3, 4));
    EXPECT_EQ(snaking[20], Position(4, 4));
}

TEST(SqzScan, ChoosesSnakeBlocksThatMakeTheWalkTurnAbout) {
    // 8 wide: 4 and 5 make two block columns, 3 makes three. 20 high: 15 leaves an odd 5.
    SQZ_scan_context_t scan;
    SQZ_scan_init(scan, ScanOrder::snake, 8, 20);
    EXPECT_EQ(scan.snake.blockWidth, 3U);
    EXPECT_EQ(scan.snake.lastBlockWidth, 2U);
    EXPECT_EQ(scan.snake.bandHeight, 15U);
    EXPECT_EQ(scan.snake.lastBandHeight, 5U);
}

TEST(SqzScan, VisitsEveryPositionOnceForAllSmallSizes) {
    for (const ScanOrder order :
         {ScanOrder::raster, ScanOrder::snake, ScanOrder::morton, ScanOrder::hilbert}) {
        for (uint32_t width = 1; width <= 40; ++width) {
            for (uint32_t height = 1; height <= 40; ++height) {
                const std::vector<Position> positions = scanOf(order, width, height);
                const std::set<Position> distinct(positions.begin(), positions.end());
                ASSERT_EQ(positions.size(), size_t{width} * height)
                    << int(order) << ": " << width << " x " << height;
                ASSERT_EQ(distinct.size(), positions.size());
                ASSERT_LT(distinct.rbegin()->first, width);
                ASSERT_LT(std::max_element(positions.begin(), positions.end(),
                                           [](auto a, auto b) { return a.second < b.second; })
                              ->second,
                          height);
            }
        }
    }
}

TEST(SqzScan, WalksTheLargestSubbandsOfHilbertOrder) {
    // A subband is at most 32768 on a side; the stack of frames must hold for each shape.
    for (const auto& [width, height] :
         {Position{32768, 3}, Position{3, 32768}, Position{32768, 64}, Position{1025, 1023}}) {
        SQZ_scan_context_t scan;
        SQZ_scan_init(scan, ScanOrder::hilbert, width, height);
        size_t count = 1;
        while (scan.next(scan)) ++count;
        EXPECT_EQ(count, size_t{width} * height) << width << " x " << height;
    }
}

/// A subband of `width` x 1 coefficients in raster order, decoded from `bytes` until they end.
struct DecodedBand {
    std::vector<int16_t> coefficients;
    SQZ_dwt_subband_t subband;
};

std::unique_ptr<DecodedBand> decodeBand(uint32_t width, std::span<const uint8_t> bytes) {
    auto band = std::make_unique<DecodedBand>();
    band->coefficients.assign(width, 0);
    SQZ_dwt_subband_t& s = band->subband;
    s.origin = band->coefficients.data();
    s.width = width;
    s.height = 1;
    s.stride = width;
    BitReader reader(bytes);
    SQZ_scan_context_t scan;
    EXPECT_EQ(SQZ_decode_init_subband(s, scan, ScanOrder::raster, reader), 0);
    while (s.currentPlane > 0 && SQZ_decode_bitplane(s, reader)) {
    }
    SQZ_decode_round_coefficients({&s, 1});
    return band;
}

void writeGap(support::BitWriter& w, uint32_t gap) {
    for (int bit = std::bit_width(gap) - 2; bit >= 0; --bit)
        w.write(0, 1), w.write(gap >> bit & 1, 1);
    w.write(1, 1);
}

TEST(SqzBitPlanes, FindCoefficientsByTheirGapsAndRefineThemLater) {
    support::BitWriter w;
    w.write(3, 4);                  // three bit planes
    w.write(1, 1), writeGap(w, 1);  // plane 3: the first entry, negative
    w.write(0, 1), writeGap(w, 2);  // and the third
    w.write(0, 1), writeGap(w, 3);  // a gap past the end ends the pass
    w.write(0, 1), writeGap(w, 3);  // plane 2: nothing new
    w.write(0, 1), w.write(1, 1);   // refinement of both
    w.write(0, 1), writeGap(w, 1);  // plane 1: the second entry
    w.write(0, 1), writeGap(w, 2);
    w.write(1, 1), w.write(1, 1);  // refinement
    const auto band = decodeBand(4, w.bytes());
    // Sign in bit 0, magnitude bit m in bit m + 1: -5, +1, +7, 0.
    EXPECT_EQ(band->coefficients, (std::vector<int16_t>{11, 2, 14, 0}));
    EXPECT_EQ(band->subband.currentPlane, 0);
}

TEST(SqzBitPlanes, CompleteWhatACutLeavesHalfway) {
    // Sixteen coefficients and four planes: entries 0 to 7 are found in plane 4 and entry 8 in
    // plane 2. The odd entries refine to 1 in plane 3, all of them in plane 2.
    support::BitWriter w;
    w.write(4, 4);
    for (int i = 0; i < 8; ++i) w.write(0, 1), writeGap(w, 1);
    w.write(0, 1), writeGap(w, 9);  // bits 28 to 35
    w.write(0, 1), writeGap(w, 9);
    for (int i = 0; i < 8; ++i) w.write(i % 2, 1);  // bits 36 to 43
    w.write(0, 1), writeGap(w, 1), w.write(0, 1), writeGap(w, 8);
    for (int i = 0; i < 8; ++i) w.write(1, 1);  // bits 54 to 61
    w.write(0, 1), writeGap(w, 8);
    for (int i = 0; i < 9; ++i) w.write(0, 1);  // bits 70 to 78
    ASSERT_EQ(w.bitCount(), 79U);

    const auto decode = [&](size_t bytes) {
        std::vector<int16_t> c = decodeBand(16, std::span(w.bytes()).first(bytes))->coefficients;
        return std::vector<int16_t>(c.begin(), c.begin() + 9);
    };
    // Cut inside plane 3's refinement, after four of its bits: the planes below 3 are missing,
    // so bits 1 and 2 are set.
    EXPECT_EQ(decode(5), (std::vector<int16_t>{22, 30, 22, 30, 22, 22, 22, 22, 0}));
    // Cut inside plane 2, before or after its refinement began: bit 1 for those found before
    // plane 2, nothing for entry 8, which plane 2 found.
    EXPECT_EQ(decode(6), (std::vector<int16_t>{18, 26, 18, 26, 18, 26, 18, 26, 4}));
    EXPECT_EQ(decode(7), (std::vector<int16_t>{22, 30, 18, 26, 18, 26, 18, 26, 4}));
    // Cut inside plane 1, or not at all: nothing is added.
    for (const size_t bytes : {8, 9, 10}) {
        EXPECT_EQ(decode(bytes), (std::vector<int16_t>{20, 28, 20, 28, 20, 28, 20, 28, 4}));
    }
}

}  // namespace
}  // namespace rarez::sqz
