#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace rarez {

/// Reads fields of up to 24 bits from a byte string, the most significant bit of each byte
/// first. Past the end it reads zero bits, so callers ask `has` before they trust a field.
class BitReader {
public:
    explicit BitReader(std::span<const uint8_t> bytes, size_t firstByte = 0)
        : bytes_(bytes), position_(firstByte * 8) {}

    bool has(size_t bits) const { return bits <= remaining(); }
    size_t remaining() const {
        const size_t end = bytes_.size() * 8;
        return position_ < end ? end - position_ : 0;
    }

    /// The next `bits` (1 to 24) without moving on.
    uint32_t peek(int bits) const {
        size_t byte = position_ / 8;
        uint32_t window = 0;
        for (int i = 0; i < 4; ++i, ++byte) {
            window = window << 8 | (byte < bytes_.size() ? bytes_[byte] : 0);
        }
        return window << (position_ % 8) >> (32 - bits);
    }

    uint32_t read(int bits) {
        const uint32_t value = peek(bits);
        position_ += bits;
        return value;
    }

    void skipToEnd() { position_ = std::max(position_, bytes_.size() * 8); }

    /// A field of `bits` in two's complement.
    int32_t readSigned(int bits) {
        const uint32_t value = read(bits);
        return int32_t(value) - int32_t(value >> (bits - 1) << bits);
    }

private:
    std::span<const uint8_t> bytes_;
    size_t position_;
};

}  // namespace rarez
