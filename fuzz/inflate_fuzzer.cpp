// Any bytes into inflate, at once and in pieces, with zlib as the judge.

#include "require.h"
#include "support/flate_drivers.h"
#include "support/zlib_rival.h"

namespace {

constexpr size_t kMaxOutput = 80000;  // more than twice the window

void inflateEveryWay(std::span<const uint8_t> stream, int windowBits) {
    const auto atOnce = support::inflateAtOnce(stream, windowBits, kMaxOutput);
    const support::Pieces pieces = {1 + stream.size() % 19, 1 + stream.size() % 601};
    const auto inPieces = support::inflateInPieces(stream, windowBits, kMaxOutput, pieces);
    // Only in pieces does the window size in a zlib header matter.
    fuzz::require(inPieces == atOnce || (!inPieces && windowBits == flate::kZlibStream),
                  "pieces give what one call gives");

    const auto expected = support::zlibInflate(stream, windowBits, kMaxOutput);
    fuzz::require(!expected || atOnce == expected, "what zlib inflates, we inflate alike");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    inflateEveryWay({data, size}, flate::kRawStream);
    inflateEveryWay({data, size}, flate::kZlibStream);
    return 0;
}
