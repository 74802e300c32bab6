#pragma once

// Byte strings for the codecs to work on. The same seed gives the same bytes everywhere.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace support {

using Bytes = std::vector<uint8_t>;

inline Bytes bytesOf(std::span<const uint8_t> bytes) {
    return {bytes.begin(), bytes.end()};
}

inline Bytes bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

Bytes join(std::initializer_list<Bytes> parts);
Bytes bigEndian32(uint32_t value);
Bytes readBytes(const std::string& path);

Bytes randomBytes(size_t size, uint32_t seed);

/// Common and rare literals, between copies of every length and distance that DEFLATE has.
Bytes compressibleBytes(size_t size, uint32_t seed);

}  // namespace support
