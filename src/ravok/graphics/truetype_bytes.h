#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace ravok {

/// A view of big-endian font data. Whatever lies past its end reads as zero, so a damaged font can
/// give wrong answers but never a read outside its bytes.
class ttf_bytes {
public:
    ttf_bytes() = default;
    explicit ttf_bytes(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    bool empty() const { return bytes_.empty(); }

    /// The bytes from `offset` on, at most `length` of them.
    ttf_bytes from(size_t offset, size_t length = SIZE_MAX) const {
        const std::span<const uint8_t> rest = bytes_.subspan(std::min(offset, bytes_.size()));
        return ttf_bytes(rest.first(std::min(length, rest.size())));
    }

    uint8_t u8(size_t offset) const { return offset < bytes_.size() ? bytes_[offset] : 0; }
    uint16_t u16(size_t offset) const {
        return offset + 2 <= bytes_.size() ? bytes_[offset] << 8 | bytes_[offset + 1] : 0;
    }
    int16_t i16(size_t offset) const { return static_cast<int16_t>(u16(offset)); }
    uint32_t u32(size_t offset) const { return uint32_t{u16(offset)} << 16 | u16(offset + 2); }

    // Reading in sequence: each takes its value off the front of the view.

    uint8_t takeU8() { return take(1).u8(0); }
    uint16_t takeU16() { return take(2).u16(0); }
    int16_t takeI16() { return take(2).i16(0); }

    ttf_bytes take(size_t length) {
        const ttf_bytes front = from(0, length);
        *this = from(length);
        return front;
    }

private:
    std::span<const uint8_t> bytes_;
};

}  // namespace ravok
