#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "flate/bit_writer.h"
#include "flate/format.h"

namespace flate {

/// A canonical Huffman code for writing. A symbol of length 0 has no code.
struct HuffmanCode {
    std::array<uint8_t, kLiteralAlphabetSize> lengths{};
    std::array<uint16_t, kLiteralAlphabetSize> codes{};  ///< reversed, ready to be written

    constexpr explicit HuffmanCode(std::span<const uint8_t> codeLengths) {
        std::array<unsigned, kMaxCodeLength + 1> counts{};
        std::array<unsigned, kMaxCodeLength + 1> nextCode{};
        for (const uint8_t length : codeLengths) ++counts[length];
        for (unsigned length = 1; length < kMaxCodeLength; ++length) {
            nextCode[length + 1] = 2 * (nextCode[length] + counts[length]);
        }
        for (size_t symbol = 0; symbol < codeLengths.size(); ++symbol) {
            const uint8_t length = lengths[symbol] = codeLengths[symbol];
            if (length != 0) codes[symbol] = uint16_t(reverseBits(nextCode[length]++, length));
        }
    }

    void add(BitWriter& writer, unsigned symbol) const {
        writer.add(codes[symbol], lengths[symbol]);
    }

    /// The bits that symbols with these counts take together.
    size_t bitsFor(std::span<const uint16_t> counts) const;
};

/// The code that is shortest for `counts`, or nearly so where `maxLength` gets in the way.
HuffmanCode deflate_optimize_huffman_table(std::span<const uint16_t> counts, unsigned maxLength);

}  // namespace flate
