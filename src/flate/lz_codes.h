#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "flate/format.h"

namespace flate {

/// A copy of earlier bytes. A length of 0 stands for none.
struct Match {
    unsigned length = 0;
    unsigned distance = 0;

    explicit operator bool() const { return length != 0; }
};

/// The index in `kLengthRanges` for each length.
inline constexpr auto kLengthRangeOf = [] {
    std::array<uint8_t, kMaxMatch + 1> indices{};
    uint8_t index = 0;
    for (unsigned length = kMinMatch; length <= kMaxMatch; ++length) {
        if (length == kLengthRanges[index + 1].base) ++index;
        indices[length] = index;
    }
    return indices;
}();

/// The index in `kDistanceRanges`, which has two ranges for each power of two.
constexpr unsigned distanceRangeOf(unsigned distance) {
    const unsigned offset = distance - 1;
    const unsigned extraBits = std::bit_width(offset | 2) - 2;
    return 2 * extraBits + (offset >> extraBits);
}

/// The literals and matches of one block, and how often each symbol occurs among them.
///
/// A literal takes one byte and a match three (length - 3, then distance - 1). Before every eight
/// codes stands a byte whose bits, from the lowest, say which of them are matches.
class LZCodes {
public:
    void clear() {
        literalCounts_ = {};
        distanceCounts_ = {};
        literalCounts_[kEndOfBlock] = 1;
        size_ = codeCount_ = inputSize_ = 0;
    }

    void addLiteral(uint8_t literal) {
        beginCode();
        bytes_[size_++] = literal;
        ++literalCounts_[literal];
        ++inputSize_;
    }

    void addMatch(Match match) {
        const unsigned flag = beginCode();
        bytes_[flagsAt_] |= flag;
        bytes_[size_] = uint8_t(match.length - kMinMatch);
        bytes_[size_ + 1] = uint8_t(match.distance - 1);
        bytes_[size_ + 2] = uint8_t((match.distance - 1) >> 8);
        size_ += 3;
        ++literalCounts_[kFirstLengthSymbol + kLengthRangeOf[match.length]];
        ++distanceCounts_[distanceRangeOf(match.distance)];
        inputSize_ += match.length;
    }

    template <class OnLiteral, class OnMatch>
    void forEach(OnLiteral onLiteral, OnMatch onMatch) const {
        const uint8_t* const end = bytes_.data() + size_;
        unsigned flags = 1;  // a marker bit above the flags tells when they are used up
        for (const uint8_t* at = bytes_.data(); at < end; flags >>= 1) {
            if (flags == 1) flags = *at++ | 1U << kGroupSize;
            if (flags & 1) {
                onMatch(Match{at[0] + kMinMatch, (at[1] | at[2] << 8) + 1U});
                at += 3;
            } else {
                onLiteral(*at++);
            }
        }
    }

    /// Until this is true there is room for a literal and a match.
    bool isFull() const { return size_ > bytes_.size() - kReserve; }
    size_t size() const { return size_; }
    /// The number of input bytes that the codes stand for.
    size_t inputSize() const { return inputSize_; }

    const auto& literalCounts() const { return literalCounts_; }
    const auto& distanceCounts() const { return distanceCounts_; }

    static constexpr size_t kCapacity = 65536;

private:
    static constexpr unsigned kGroupSize = 8;
    static constexpr size_t kReserve = 8;

    /// Answers the code's bit in the flag byte.
    unsigned beginCode() {
        const unsigned place = codeCount_++ % kGroupSize;
        if (place == 0) {
            flagsAt_ = size_++;
            bytes_[flagsAt_] = 0;
        }
        return 1U << place;
    }

    size_t size_ = 0;
    size_t flagsAt_ = 0;
    size_t codeCount_ = 0;
    size_t inputSize_ = 0;
    std::array<uint16_t, kLiteralAlphabetSize> literalCounts_{};
    std::array<uint16_t, kDistanceAlphabetSize> distanceCounts_{};
    std::array<uint8_t, kCapacity> bytes_;
};

}  // namespace flate
