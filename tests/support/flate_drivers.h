#pragma once

// Our inflate and deflate, driven from whole byte strings to whole byte strings.

#include <optional>

#include "flate/deflate.h"
#include "flate/inflate_stream.h"
#include "support/bytes.h"

namespace support {

/// How many bytes a call may read and write.
struct Pieces {
    size_t in;
    size_t out;
};

Bytes deflateAtOnce(std::span<const uint8_t> input, uint32_t flags);

/// Each piece of input but the last ends with `flush`.
Bytes deflateInPieces(std::span<const uint8_t> input, uint32_t flags, Pieces pieces,
                      flate::Flush flush = flate::Flush::none);

// These two give nothing for a bad stream, or for more than `maxSize` bytes of output.

std::optional<Bytes> inflateAtOnce(std::span<const uint8_t> input, int windowBits, size_t maxSize);
std::optional<Bytes> inflateInPieces(std::span<const uint8_t> input, int windowBits, size_t maxSize,
                                     Pieces pieces);

inline int windowBitsFor(uint32_t deflateFlags) {
    return deflateFlags & flate::kDeflateZlibHeader ? flate::kZlibStream : flate::kRawStream;
}

}  // namespace support
