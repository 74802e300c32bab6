// Any bytes through deflate, with any flags, pieces and flushes, and back through both inflates.

#include <fuzzer/FuzzedDataProvider.h>

#include "require.h"
#include "support/flate_drivers.h"
#include "support/zlib_rival.h"

namespace {

using flate::Flush;
using support::Bytes;

/// Short inputs never fill a block or move the window, so some get noise or repeats behind them.
Bytes lengthened(FuzzedDataProvider& source) {
    constexpr size_t kMaxPadding = 150000;
    const auto kind = source.ConsumeIntegral<uint8_t>();
    const auto size = source.ConsumeIntegralInRange<size_t>(0, kMaxPadding);
    const Bytes bytes = source.ConsumeRemainingBytes<uint8_t>();
    if (kind == 1) return support::join({bytes, support::randomBytes(size, 1), bytes});
    if (kind == 2) return support::join({bytes, support::compressibleBytes(size, 1), bytes});
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider source(data, size);
    const auto flags = source.ConsumeIntegral<uint32_t>();
    const Flush flush = source.PickValueInArray({Flush::none, Flush::sync, Flush::full});
    support::Pieces pieces = {source.ConsumeIntegralInRange<size_t>(1, UINT16_MAX),
                              source.ConsumeIntegralInRange<size_t>(1, UINT16_MAX)};
    const Bytes input = lengthened(source);
    // Thousands of flushes find no more than dozens, and take much longer.
    if (flush != Flush::none) pieces.in += input.size() / 64;

    const Bytes stream = support::deflateInPieces(input, flags, pieces, flush);
    if (flush == Flush::none) {
        fuzz::require(support::deflateAtOnce(input, flags) == stream,
                      "the stream does not depend on how the input is cut or the output taken");
    }
    const int windowBits = support::windowBitsFor(flags);
    fuzz::require(support::zlibInflate(stream, windowBits, input.size()) == input,
                  "zlib inflates it to the input");
    fuzz::require(support::inflateAtOnce(stream, windowBits, input.size()) == input,
                  "we inflate it to the input");
    return 0;
}
