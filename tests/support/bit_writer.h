#pragma once

#include <cstdint>

#include "support/bytes.h"

namespace support {

/// Writes fields the most significant bit first, as the decoders' bit reader reads them.
class BitWriter {
public:
    void write(uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            if (used_ % 8 == 0) bytes_.push_back(0);
            bytes_.back() |= uint8_t((value >> i & 1) << (7 - used_ % 8));
            ++used_;
        }
    }

    size_t bitCount() const { return used_; }

    /// The bits so far, the last byte filled up with zeros.
    const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_;
    size_t used_ = 0;
};

}  // namespace support
