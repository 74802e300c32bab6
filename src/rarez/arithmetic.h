#pragma once

// Integer helpers and the one pixel limit that several codecs share.

#include <algorithm>
#include <concepts>
#include <cstdint>

namespace rarez {

/// a / b rounded up, for a >= 0 and b > 0.
template <std::integral T>
constexpr T ceilDiv(T a, T b) {
    return (a + b - 1) / b;
}

/// An 8-bit sample from a wider result: below 0 gives 0, above 255 gives 255.
template <std::integral T>
constexpr uint8_t clampByte(T value) {
    return uint8_t(std::clamp<T>(value, 0, UINT8_MAX));
}

/// A QOI or QOIX header is refused when width x height reaches this, so that no header can ask
/// the heap for more than a few gigabytes. Tested as height < kMaxPixels / width.
inline constexpr uint32_t kMaxPixels = 400'000'000;

}  // namespace rarez
