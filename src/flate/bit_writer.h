#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace flate {

/// Writes bits, lowest first. The buffer needs `kSlack` bytes beyond those that get filled.
class BitWriter {
public:
    static constexpr size_t kSlack = sizeof(uint64_t);

    /// Continues at `buffer`. The bits of an unfinished byte move along.
    void setOutput(uint8_t* buffer) { next_ = buffer; }

    /// The end of the whole bytes.
    const uint8_t* end() const { return next_; }
    unsigned unfinishedBits() const { return count_; }

    /// Up to 56 bits can be added between two calls of `commit`.
    void add(uint64_t bits, unsigned count) {
        bits_ |= bits << count_;
        count_ += count;
    }

    void commit() {
        const uint64_t bits = bits_;
        std::memcpy(next_, &bits, sizeof bits);
        next_ += count_ / 8;
        bits_ = bits >> (count_ & ~7U);
        count_ %= 8;
    }

    void put(uint64_t bits, unsigned count) {
        add(bits, count);
        commit();
    }

    void alignToByte() { put(0, (8 - count_) % 8); }

    /// Only at a byte boundary.
    void putBytes(const uint8_t* bytes, size_t count) {
        std::memcpy(next_, bytes, count);
        next_ += count;
    }

private:
    uint8_t* next_ = nullptr;
    uint64_t bits_ = 0;
    unsigned count_ = 0;
};

}  // namespace flate
