#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "rarez/codecs/jpeg/input.h"

namespace rarez::jpeg {

/// The code lengths that a DHT segment defines for one table: the number of codes of each length
/// from 1 to 16 bits, then the symbols in the order of their codes.
struct HuffmanDefinition {
    std::array<uint8_t, 16> counts{};
    std::array<uint8_t, 256> symbols{};
};

/// Decodes the canonical code of T.81 Annex C. Codes of up to `kFastBits` bits take one look-up;
/// longer ones compare against the largest code of each length.
class huff_tables {
public:
    /// False, and the table unusable, when the lengths overflow and so make no prefix code.
    bool make_huff_table(const HuffmanDefinition& definition);

    /// The next symbol. A code that the table does not hold decodes as 0 and takes 16 bits, so a
    /// damaged scan still moves on.
    int huff_decode(BitReader& bits) const {
        bits.ensure(BitReader::kMaxBits);
        if (const uint16_t entry = fast_[bits.peek(kFastBits)]; entry != 0) {
            bits.consume(entry >> 8);
            return entry & 0xFF;
        }
        return decodeLong(bits);
    }

    /// For AC tables: a coefficient whose code and extra bits fit in the look-up together, or
    /// nothing (0). Which the caller consumes: value << 16 | run << 8 | bits used.
    int32_t decodeShortCoefficient(BitReader& bits) const {
        bits.ensure(BitReader::kMaxBits);
        const int32_t entry = shortCoefficients_[bits.peek(kFastBits)];
        if (entry != 0) bits.consume(entry & 0xFF);
        return entry;
    }

private:
    static constexpr int kFastBits = 9;

    int decodeLong(BitReader& bits) const;
    void buildShortCoefficients();

    std::array<uint16_t, 1 << kFastBits> fast_{};  ///< length << 8 | symbol; 0 for longer codes
    std::array<int32_t, 17> largestCode_{};        ///< by length; -1 when there is none
    std::array<int32_t, 17> symbolOffset_{};       ///< the index of a code's symbol, minus the code
    std::array<uint8_t, 256> symbols_{};
    std::array<int32_t, 1 << kFastBits> shortCoefficients_{};
};

}  // namespace rarez::jpeg
