#pragma once

#include <optional>

#include "support/bytes.h"

namespace support {

/// `windowBits` is 15 for a zlib stream and -15 for a raw one; `strategy` is one of zlib's.
Bytes zlibDeflate(std::span<const uint8_t> input, int level, int windowBits = 15, int strategy = 0);

/// Nothing unless all of `input` is one sound stream of at most `maxSize` bytes.
std::optional<Bytes> zlibInflate(std::span<const uint8_t> input, int windowBits, size_t maxSize);

}  // namespace support
