#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include "rarez/codecs/sqz/subband.h"
#include "support/bit_writer.h"
#include "support/sqz_encoder.h"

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
    struct Case {
        ScanOrder order;
        uint32_t width, height;
        std::vector<Position> positions;
    };
    const Case cases[] = {
        {raster, 3, 2, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}},
        // Blocks 4 wide, the last one 1 wide, in one band as high as the picture: the first and
        // third block columns top to bottom, the second one up from its bottom row, and the rows
        // of each turning about.
        {snake, 9, 5, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {2, 1}, {1, 1}, {0, 1}, {0, 2},
                       {1, 2}, {2, 2}, {3, 2}, {3, 3}, {2, 3}, {1, 3}, {0, 3}, {0, 4}, {1, 4},
                       {2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}, {7, 4}, {7, 3}, {6, 3}, {5, 3},
                       {4, 3}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {7, 1}, {6, 1}, {5, 1}, {4, 1},
                       {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {8, 1}, {8, 2}, {8, 3}, {8, 4}}},
        {morton,
         5,
         3,
         {{0, 0},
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
          {4, 2}}},
        // Taller than wide: the squares follow each other downwards.
        {morton, 2, 4, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3}}},
        {hilbert, 2, 2, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
        {hilbert, 3, 2, {{0, 0}, {0, 1}, {1, 1}, {2, 1}, {2, 0}, {1, 0}}},
        {hilbert, 2, 3, {{0, 0}, {1, 0}, {1, 1}, {1, 2}, {0, 2}, {0, 1}}},
        // Twice as wide as high: cut in two along x.
        {hilbert, 4, 2, {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {2, 0}, {2, 1}, {3, 1}, {3, 0}}},
        {hilbert, 1, 3, {{0, 0}, {0, 1}, {0, 2}}},
        {morton, 1, 1, {{0, 0}}},
        {hilbert, 1, 1, {{0, 0}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scanOf(c.order, c.width, c.height), c.positions)
            << int(c.order) << ": " << c.width << " x " << c.height;
    }

    // Two bands, 15 rows and 1: the second band runs right to left, from below the end of the
    // first.
    const std::vector<Position> bands = scanOf(snake, 2, 16);
    EXPECT_EQ(std::vector<Position>(bands.end() - 4, bands.end()),
              (std::vector<Position>{{0, 14}, {1, 14}, {1, 15}, {0, 15}}));
}

TEST(SqzScan, ChoosesSnakeBlocksThatMakeTheWalkTurnAbout) {
    // Widths from 4, then 5, 3, 6, 2, ... until a row holds an odd number of blocks.
    const std::array<uint32_t, 3> widths[] = {
        {1, 1, 1}, {2, 2, 2}, {4, 4, 4},  {5, 5, 5},  {6, 6, 6},  {7, 3, 1},
        {8, 3, 2}, {9, 4, 1}, {12, 4, 4}, {16, 6, 4}, {24, 5, 4},
    };
    // Heights from 15, then 17, 13, 19, 11, 21, ... until the last band is whole or odd.
    const std::array<uint32_t, 3> heights[] = {
        {8, 8, 8},    {15, 15, 15}, {16, 15, 1}, {17, 17, 17}, {19, 19, 19}, {20, 15, 5},
        {21, 21, 21}, {23, 11, 1},  {27, 13, 1}, {32, 17, 15}, {36, 19, 17}, {40, 13, 1},
    };
    for (const auto& [width, block, last] : widths) {
        SQZ_scan_context_t scan;
        SQZ_scan_init(scan, ScanOrder::snake, width, 8);
        EXPECT_EQ(scan.snake.blockWidth, block) << width;
        EXPECT_EQ(scan.snake.lastBlockWidth, last) << width;
    }
    for (const auto& [height, band, last] : heights) {
        SQZ_scan_context_t scan;
        SQZ_scan_init(scan, ScanOrder::snake, 8, height);
        EXPECT_EQ(scan.snake.bandHeight, band) << height;
        EXPECT_EQ(scan.snake.lastBandHeight, last) << height;
    }
}

TEST(SqzScan, VisitsEveryPositionOnceInThePlainOrderForAllSmallSizes) {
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
                ASSERT_EQ(positions, support::sqzScanOrder(order, width, height))
                    << int(order) << ": " << width << " x " << height;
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

TEST(SqzBitPlanes, UseWhatASortingPassCutShortHasRead) {
    // Eight coefficients. The top bit plane finds the first, negative; a gap of 8 then runs past
    // the seven left and ends the pass. With two planes, plane 1 starts at bit 14; with three,
    // plane 2 finds nothing and refines the first (bit 2), so that plane 1 starts at bit 23. The
    // rest of plane 1, sign and count bits, then ends the data on a byte.
    struct Case {
        const char* cut;
        uint32_t planes;
        std::string_view rest;
        std::vector<int16_t> coefficients;
    };
    const Case cases[] = {
        // Sign 0 and a 0 flag, the last bit: the count means nothing, no coefficient is marked.
        {"after a 0 flag", 2, "00", {5, 0, 0, 0, 0, 0, 0, 0}},
        // Sign 1 alone: the count is 1 so far, and the next coefficient is marked.
        {"after a sign", 3, "1", {13, 3, 0, 0, 0, 0, 0, 0}},
        // Three gaps of 1 mark the next three; then sign 1, a 0 flag and value 1: the count so
        // far, 3, marks the third coefficient after them.
        {"after a value bit", 3, "010101101", {13, 2, 2, 2, 0, 0, 3, 0}},
    };
    for (const Case& c : cases) {
        support::BitWriter w;
        w.write(c.planes, 4);
        w.write(1, 1), writeGap(w, 1);
        w.write(0, 1), writeGap(w, 8);
        if (c.planes == 3) w.write(0, 1), writeGap(w, 8), w.write(1, 1);
        for (const char bit : c.rest) w.write(bit == '1' ? 1 : 0, 1);
        ASSERT_EQ(w.bitCount() % 8, 0U) << c.cut;
        EXPECT_EQ(decodeBand(8, w.bytes())->coefficients, c.coefficients) << c.cut;
    }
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
