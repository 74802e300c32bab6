#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "rarez/codecs/png/chunks.h"
#include "rarez/codecs/png/format.h"
#include "rarez/loader.h"

namespace rarez::png {

/// The number of bytes that the picture's compressed data must inflate to.
size_t inflatedSize(const Header& header);

/// Whether the pixels that reconstruction gives stay below 2 GiB. They have the file's channels,
/// and one more for alpha where a colour key makes it or where `requested` is exactly one more than
/// grey or RGB has.
bool fitsDecodingLimit(const pngdec_state& file, int requested);

/// The room to inflate into after `capacity` bytes proved too little, or 0 to give up.
size_t nextInflateCapacity(size_t capacity);

/// Inflates into `guess` bytes, and starts again with more room whenever that is too little. The
/// trailer's checksum is not compared. Null on failure.
Buffer<uint8_t> pngdec_inflate(std::span<const uint8_t> input, size_t guess, bool hasZlibHeader);

/// Undoes filtering, packing and interlacing. The pixels have the file's channels, as 8-bit or
/// 16-bit samples; palette indices come as `gray8`. A picture that is neither interlaced nor
/// packed keeps the block of `inflated`.
std::optional<DecodedPixels> pngdec_reconstruct(const Header& header, Buffer<uint8_t> inflated);

}  // namespace rarez::png
