// Both directions against zlib.

#include <gtest/gtest.h>

#include "support/flate_drivers.h"
#include "support/zlib_rival.h"

namespace flate {
namespace {

using support::Bytes;

/// Enough of each kind of data to fill a block, and of all to move the window several times.
Bytes mixture() {
    return support::join({support::compressibleBytes(90000, 1), support::randomBytes(70000, 2),
                          Bytes(40000, 0), support::compressibleBytes(5000, 1)});
}

void expectZlibInflates(const Bytes& stream, uint32_t flags, const Bytes& input) {
    EXPECT_TRUE(support::zlibInflate(stream, support::windowBitsFor(flags), input.size()) == input)
        << "flags " << std::hex << flags;
}

void expectWeInflate(int level, int windowBits, int strategy) {
    const Bytes input = mixture();
    const Bytes stream = support::zlibDeflate(input, level, windowBits, strategy);
    EXPECT_TRUE(support::inflateAtOnce(stream, windowBits, input.size()) == input);
    for (const support::Pieces pieces : {support::Pieces{1, 4096}, {4096, 7}}) {
        EXPECT_TRUE(support::inflateInPieces(stream, windowBits, input.size(), pieces) == input);
    }
}

TEST(Zlib, WeInflateTheRawStreamsOfItsOtherStrategies) {
    for (int strategy = 1; strategy <= 4; ++strategy) expectWeInflate(6, kRawStream, strategy);
}

class Level : public testing::TestWithParam<int> {};

TEST_P(Level, WeInflateWhatZlibDeflates) {
    expectWeInflate(GetParam() - 1, kZlibStream, 0);  // its levels run from -1 to 9
}

TEST_P(Level, ZlibInflatesWhatWeDeflate) {
    const uint32_t flags = deflateFlagsForLevel(GetParam());
    for (const Bytes& input : {mixture(), Bytes(), Bytes(1, 7), Bytes(300, 7)}) {
        expectZlibInflates(support::deflateAtOnce(input, flags), flags, input);
    }
}

INSTANTIATE_TEST_SUITE_P(Zlib, Level, testing::Range(0, 11));

TEST(Zlib, InflatesWhatWeDeflateWithEveryCombinationOfFlags) {
    const Bytes input = support::compressibleBytes(3000, 3);
    for (uint32_t bits = 0; bits < 256; ++bits) {
        const uint32_t flags = bits * kDeflateZlibHeader | (bits % 3 == 0 ? 1 : 20);
        expectZlibInflates(support::deflateAtOnce(input, flags), flags, input);
    }
}

TEST(Zlib, InflatesWhatWeDeflateInPiecesWithFlushes) {
    const Bytes input = mixture();
    const std::pair<uint32_t, Flush> cases[] = {
        {deflateFlagsForLevel(6), Flush::sync},    {deflateFlagsForLevel(4), Flush::full},
        {deflateFlagsForLevel(1), Flush::full},    {deflateFlagsForLevel(0), Flush::sync},
        {kDeflateStaticOnly | 6, Flush::none},     {kDeflateRunsOnly, Flush::sync},
        {kDeflateFilterMatches | 32, Flush::none},
    };
    for (const auto& [flags, flush] : cases) {
        expectZlibInflates(support::deflateInPieces(input, flags, {9001, 500}, flush), flags,
                           input);
    }
}

}  // namespace
}  // namespace flate
