#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "rarez/codecs/png/format.h"

namespace rarez::png {

/// A chunk's length, type and CRC.
inline constexpr size_t kChunkOverhead = 12;

/// `out` has room for `data` and the overhead. Returns the end of the chunk.
uint8_t* writeChunk(uint8_t* out, uint32_t type, std::span<const uint8_t> data);

/// The data of IHDR. The methods of compression, filtering and interlacing at its end are all 0.
std::array<uint8_t, kHeaderLength> headerBytes(const Header& header);

}  // namespace rarez::png
