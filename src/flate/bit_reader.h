#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "flate/format.h"

namespace flate {

/// Reads bits, lowest first, from input that arrives in pieces. `need` takes no byte before it
/// must, so that what follows a stream stays unread; `refill` is for speed, and reads ahead until
/// `giveBack`.
class BitReader {
public:
    /// The bits that `refill` guarantees, and the input that it looks at.
    static constexpr unsigned kRefillBits = 56;
    static constexpr size_t kRefillBytes = sizeof(uint64_t);

    /// Continues with the next piece. Bits already taken from the last one stay.
    void setInput(std::span<const uint8_t> input) {
        next_ = input.data();
        end_ = next_ + input.size();
    }

    size_t bytesLeft() const { return size_t(end_ - next_); }
    unsigned bitCount() const { return count_; }

    /// The next bits. Outside `refill` and `giveBack`, those beyond `bitCount` are zero.
    uint64_t peek() const { return bits_; }

    /// False when the input ends before `count` bits are at hand.
    bool need(unsigned count) {
        for (; count_ < count; count_ += 8) {
            if (next_ == end_) return false;
            bits_ |= uint64_t{*next_++} << count_;
        }
        return true;
    }

    void drop(unsigned count) {
        bits_ >>= count;
        count_ -= count;
    }

    uint32_t take(unsigned count) {
        const auto value = uint32_t(bits_ & lowBits(count));
        drop(count);
        return value;
    }

    uint32_t take(SymbolRange range) { return range.base + take(range.extraBits); }

    void alignToByte() { drop(count_ % 8); }

    /// Up to `count` bytes as they stand. No bits may be at hand.
    std::span<const uint8_t> takeBytes(size_t count) {
        const std::span<const uint8_t> bytes(next_, std::min(count, bytesLeft()));
        next_ += bytes.size();
        return bytes;
    }

    /// The bits of a byte that only partly fits are set again, to the same values, next time.
    void refill() {
        uint64_t word = 0;
        std::memcpy(&word, next_, sizeof word);
        bits_ |= word << count_;
        next_ += (63 - count_) / 8;
        count_ |= kRefillBits;
    }

    /// Returns the whole bytes at hand to the input, which must be the piece they came from.
    void giveBack() {
        next_ -= count_ / 8;
        count_ %= 8;
        bits_ &= lowBits(count_);
    }

    static constexpr uint64_t lowBits(unsigned count) { return (uint64_t{1} << count) - 1; }

private:
    const uint8_t* next_ = nullptr;
    const uint8_t* end_ = nullptr;
    uint64_t bits_ = 0;
    unsigned count_ = 0;
};

}  // namespace flate
