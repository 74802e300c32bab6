#pragma once

#include <cstdint>
#include <span>

namespace flate {

inline constexpr uint32_t kInitialAdler = 1;

/// Continues the checksum `adler` over `bytes`. A span without a pointer gives the initial value.
uint32_t flate_adler32(uint32_t adler, std::span<const uint8_t> bytes);

}  // namespace flate
