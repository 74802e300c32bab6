#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "flate/buffer.h"
#include "flate/format.h"
#include "flate/inflate.h"

namespace flate {

enum class Result {
    ok = 0,
    streamEnd = 1,
    streamError = -2,
    dataError = -3,
    outOfMemory = -4,
    bufferError = -5,  ///< more output space, or more input, is needed
    parameterError = -10000,
};

// The two values of `windowBits`.
inline constexpr int kZlibStream = kWindowBits;
inline constexpr int kRawStream = -kZlibStream;

/// What a stream remembers between calls.
struct InflateState {
    inflate_decompressor core;
    InflateStatus lastStatus = InflateStatus::needsMoreInput;
    bool hasZlibHeader = true;
    bool isFirstCall = true;
    bool isFinishing = false;
    size_t readOffset = 0;  ///< where the bytes that wait for output space begin in `dictionary`
    size_t pending = 0;
    std::array<uint8_t, kWindowSize> dictionary;
};

/// Inflates into output pieces of any size. `flate_inflate` advances `input` and `output` past
/// what it has used; the caller points them to new pieces as they run out.
struct flate_stream {
    std::span<const uint8_t> input;  ///< the next input byte and those available after it
    std::span<uint8_t> output;       ///< where the next byte goes, and the space available
    size_t totalInputConsumed = 0;
    size_t totalOutputProduced = 0;
    uint32_t adler32 = kInitialAdler;  ///< of the output so far
    Buffer<InflateState> inflateState;

    /// Prepares for a new stream.
    [[nodiscard]] Result open(int windowBits);
};

/// `Flush::finish` promises that the input is complete, and on the first call also that the whole
/// result fits the output. `extraFlags` are passed on to the core.
Result flate_inflate(flate_stream& stream, Flush flush, unsigned extraFlags = 0);

struct UncompressOutcome {
    Result result;
    size_t consumed = 0;
    size_t produced = 0;
};

/// Inflates a whole stream: `ok`, or `bufferError` when `output` is too small, or another failure.
UncompressOutcome flate_uncompress(std::span<uint8_t> output, std::span<const uint8_t> input,
                                   int windowBits, bool skipAdler);

}  // namespace flate
