#pragma once

// The three kinds of block, each written with its three header bits.

#include <cstddef>
#include <cstdint>
#include <span>

#include "flate/bit_writer.h"
#include "flate/lz_codes.h"

namespace flate {

/// No block is longer. Static codes take at most 31 bits where `LZCodes` takes 25, so they fit.
inline constexpr size_t kMaxBlockSize = LZCodes::kCapacity * 13 / 10;

void writeStoredBlock(BitWriter& writer, std::span<const uint8_t> bytes, bool isFinal);

/// Writes `codes` with Huffman codes made for them, or with the static ones when asked to or when
/// the block is tiny. If that saves nothing, stores `input` instead: the bytes that the codes
/// stand for, or an empty span when they are no longer at hand.
void writeCompressedBlock(BitWriter& writer, const LZCodes& codes, std::span<const uint8_t> input,
                          bool staticOnly, bool isFinal);

}  // namespace flate
