#include "flate/deflate.h"

#include <gtest/gtest.h>

#include <memory>

#include "flate/huffman.h"
#include "support/allocation_counter.h"
#include "support/flate_drivers.h"

namespace flate {
namespace {

using support::Bytes;
using support::bytesOf;
using support::deflateAtOnce;
using support::inflateAtOnce;

BlockType firstBlockType(const Bytes& rawStream) {
    return BlockType(rawStream[0] >> 1 & 3);
}

TEST(Deflate, WritesTheSmallestStreamsToTheByte) {
    EXPECT_EQ(deflateAtOnce({}, deflateFlagsForLevel(5)), (Bytes{0x78, 0x5E, 3, 0, 0, 0, 0, 1}));
    EXPECT_EQ(deflateAtOnce(bytesOf("aaaa"), deflateFlagsForLevel(0)),
              (Bytes{0x78, 1, 1, 4, 0, 0xFB, 0xFF, 'a', 'a', 'a', 'a', 0x03, 0xCE, 0x01, 0x85}));

    const std::pair<int, uint8_t> headers[] = {{1, 0x01}, {2, 0x5E},  {4, 0x5E}, {6, 0x9C},
                                               {7, 0xDA}, {99, 0xDA}, {-1, 0x9C}};
    for (const auto& [level, header] : headers) {
        EXPECT_EQ(deflateAtOnce({}, deflateFlagsForLevel(level))[1], header) << level;
    }
}

TEST(Deflate, TakesItsProbesAndItsParsingFromTheLevel) {
    // Always a zlib stream with its checksum (0x3000); greedy (0x4000) below level 4; stored
    // blocks only (0x80000) at level 0. Out of range, a negative level counts as 6 and a large
    // one as 10, except that a negative level is below 4.
    const std::pair<int, uint32_t> levels[] = {
        {-7, 128 | 0x7000},  {-1, 128 | 0x7000},  {0, 0 | 0x87000},      {1, 1 | 0x7000},
        {2, 6 | 0x7000},     {3, 32 | 0x7000},    {4, 16 | 0x3000},      {5, 32 | 0x3000},
        {6, 128 | 0x3000},   {7, 256 | 0x3000},   {8, 512 | 0x3000},     {9, 768 | 0x3000},
        {10, 1500 | 0x3000}, {11, 1500 | 0x3000}, {1000, 1500 | 0x3000},
    };
    for (const auto& [level, flags] : levels) {
        EXPECT_EQ(deflateFlagsForLevel(level), flags) << level;
    }
}

TEST(Deflate, ChoosesTheKindOfBlock) {
    EXPECT_EQ(firstBlockType(deflateAtOnce(Bytes(47, 'a'), 16)), BlockType::staticCodes);
    EXPECT_EQ(firstBlockType(deflateAtOnce(Bytes(48, 'a'), 16)), BlockType::dynamicCodes);
    EXPECT_EQ(firstBlockType(deflateAtOnce(Bytes(48, 'a'), 16 | kDeflateStaticOnly)),
              BlockType::staticCodes);

    // Four stored blocks with five bytes of header each.
    EXPECT_EQ(deflateAtOnce(support::randomBytes(100000, 1), 128).size(), 100020U);
}

TEST(Deflate, FindsTheMatchesThatItsFlagsAllow) {
    // What `text` adds to a stream. In static codes a letter takes 8 bits, a near match 12 or 13.
    const auto bitsFor = [](std::string_view text, uint32_t flags) {
        const Bytes padded = support::join({Bytes(1, '.'), bytesOf(text), Bytes(259, '-')});
        const Bytes frame = support::join({Bytes(1, '.'), Bytes(259, '-')});
        flags |= kDeflateStaticOnly | 16;
        return 8.0 *
               double(deflateAtOnce(padded, flags).size() - deflateAtOnce(frame, flags).size());
    };
    EXPECT_NEAR(bitsFor("abcdeabcde", 0), 5 * 8 + 13, 7);
    EXPECT_EQ(bitsFor("abcdeabcde", kDeflateFilterMatches), 10 * 8);
    EXPECT_EQ(bitsFor("abcdeabcde", kDeflateRunsOnly), 10 * 8);
    EXPECT_NEAR(bitsFor("aaaaaaaaaa", kDeflateRunsOnly), 8 + 12, 7);

    const Bytes text = support::compressibleBytes(30000, 2);
    EXPECT_LT(deflateAtOnce(text, 128).size(), deflateAtOnce(text, 128 | kDeflateGreedy).size());
    EXPECT_LT(deflateAtOnce(text, 128).size(), deflateAtOnce(text, 2).size());
}

TEST(Deflate, ReachesBackAWholeWindow) {
    const Bytes noise = support::randomBytes(kWindowSize, 6);
    const Bytes input = support::join({noise, Bytes(noise.begin(), noise.begin() + 1000)});
    const Bytes stream = deflateAtOnce(input, deflateFlagsForLevel(6));
    EXPECT_LT(stream.size(), kWindowSize + 500);  // the repeat would take 1000 bytes as literals
    EXPECT_EQ(inflateAtOnce(stream, kZlibStream, input.size()), input);
}

TEST(Deflate, GivesTheSameStreamHoweverTheBytesAreCut) {
    const Bytes text = support::compressibleBytes(120000, 3);
    for (const int level : {0, 1, 5}) {
        const uint32_t flags = deflateFlagsForLevel(level);
        const Bytes stream = deflateAtOnce(text, flags);
        EXPECT_EQ(support::deflateInPieces(text, flags, {97, 13}), stream) << level;
        EXPECT_EQ(inflateAtOnce(stream, kZlibStream, text.size()), text) << level;
    }
}

TEST(Deflate, FlushesMakeTheInputDecodableAndAFullOneStartsAfresh) {
    const Bytes text = support::compressibleBytes(3000, 4);
    const auto compressor = std::make_unique<deflate_compressor>();
    for (const Flush flush : {Flush::sync, Flush::full}) {
        const auto compress = [&](Flush kind) {
            Bytes output(4000);
            output.resize(compressor->deflate_compress(text, output, kind).produced);
            return output;
        };
        compressor->start(32 | kDeflateSkipClearing);
        const Bytes first = compress(flush);
        const Bytes second = compress(Flush::finish);
        const Bytes emptyFinalBlock = {3, 0};

        EXPECT_EQ(bytesOf(std::span(first).last(4)), (Bytes{0, 0, 0xFF, 0xFF}));
        EXPECT_EQ(inflateAtOnce(support::join({first, emptyFinalBlock}), kRawStream, 3000), text);
        EXPECT_EQ(inflateAtOnce(second, kRawStream, 3000) == text, flush == Flush::full);
    }
}

TEST(Deflate, RefusesCallsOutOfOrderAndPassesOnAFailedPut) {
    const auto compressor = std::make_unique<deflate_compressor>();
    const Bytes text = support::compressibleBytes(500, 5);
    Bytes room(1000);
    const auto call = [&](std::span<uint8_t> output, Flush flush) {
        return compressor->deflate_compress(text, output, flush).status;
    };
    const PutFunction refuse = [](std::span<const uint8_t>, void*) { return false; };

    compressor->start(1);
    EXPECT_EQ(call({}, Flush::none), DeflateStatus::badParameter) << "no destination";
    compressor->start(1, refuse);
    EXPECT_EQ(call(room, Flush::none), DeflateStatus::badParameter) << "two destinations";
    compressor->start(1, refuse);
    EXPECT_EQ(call({}, Flush::finish), DeflateStatus::putFailed);
    EXPECT_EQ(call({}, Flush::finish), DeflateStatus::badParameter);
    compressor->start(1);
    EXPECT_EQ(call(std::span(room).first(1), Flush::finish), DeflateStatus::okay);
    EXPECT_EQ(call(room, Flush::none), DeflateStatus::badParameter);
    compressor->start(1);
    EXPECT_EQ(call(room, Flush::finish), DeflateStatus::done);
    EXPECT_EQ(call(room, Flush::finish), DeflateStatus::badParameter);
    EXPECT_FALSE(deflate_compress_mem_to_output(text, nullptr, nullptr, 1));
}

TEST(Deflate, FailsCleanlyWhereverTheHeapRefuses) {
    // Several blocks, and an output buffer that grows a few times.
    const Bytes text =
        support::join({support::compressibleBytes(70000, 7), support::randomBytes(40000, 7)});
    for (const int level : {0, 1, 6}) {
        const uint32_t flags = deflateFlagsForLevel(level);
        const Bytes expected = deflateAtOnce(text, flags);
        const size_t allocations = support::refuseEachAllocation([&](const auto& refusal) {
            deflate_output_buffer output;
            const bool succeeded =
                deflate_compress_mem_to_output(text, deflate_output_buffer_putter, &output, flags);
            EXPECT_EQ(succeeded, !refusal.hasStruck()) << level;
            if (succeeded) {
                EXPECT_EQ(bytesOf(output.bytes.span()), expected) << level;
            }
        });
        EXPECT_GE(allocations, 3U) << "the compressor, and the output as it grows";
    }
}

TEST(DeflateOutputBuffer, DoublesOnlyIfItMay) {
    deflate_output_buffer buffer;
    const Bytes hundred(100);
    for (const size_t capacity : {128, 256, 512, 512, 512}) {
        ASSERT_TRUE(deflate_output_buffer_putter(hundred, &buffer));
        EXPECT_EQ(buffer.bytes.capacity(), capacity);
    }
    buffer.expandable = false;
    EXPECT_FALSE(deflate_output_buffer_putter(Bytes(13), &buffer));
    EXPECT_TRUE(deflate_output_buffer_putter(Bytes(12), &buffer));
}

TEST(HuffmanCode, IsOptimalOrElseCompleteWithinItsLimit) {
    const std::vector<uint16_t> counts = {45, 13, 0, 12, 16, 9, 5};
    const HuffmanCode code = deflate_optimize_huffman_table(counts, 15);
    EXPECT_EQ(bytesOf(std::span(code.lengths).first(7)), (Bytes{1, 3, 0, 3, 3, 4, 4}));

    // Fibonacci counts make the deepest tree there is: 21 levels for these.
    std::vector<uint16_t> fibonacci = {1, 1};
    while (fibonacci.size() < 22) fibonacci.push_back(fibonacci.back() + fibonacci.end()[-2]);
    for (const unsigned limit : {7, 15}) {
        const HuffmanCode limited = deflate_optimize_huffman_table(fibonacci, limit);
        const auto lengths = std::span(limited.lengths).first(fibonacci.size());
        double kraftSum = 0;
        for (const uint8_t length : lengths) kraftSum += 1.0 / (1 << length);
        EXPECT_EQ(kraftSum, 1.0);
        EXPECT_EQ(lengths.front(), limit);
        EXPECT_TRUE(std::is_sorted(lengths.rbegin(), lengths.rend()));
    }
}

}  // namespace
}  // namespace flate
