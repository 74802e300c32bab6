#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "flate/bit_reader.h"
#include "flate/format.h"

namespace flate {

/// All that a decoder needs to know about one code, in one word.
class CodeEntry {
public:
    enum Kind : uint32_t {
        unresolved = 0,      ///< only inside a table: the code is longer than its index
        literal = 1U << 12,  ///< a byte, or a symbol of the code-length alphabet
        range = 1U << 13,    ///< a length or a distance
        endOfBlock = 1U << 14,
        invalid = 1U << 15,
    };

    constexpr CodeEntry() = default;
    constexpr CodeEntry(Kind kind, unsigned codeLength, SymbolRange meaning = {})
        : word_(uint32_t{meaning.base} << 16 | kind | codeLength << 8 |
                (codeLength + meaning.extraBits)) {}

    bool is(Kind kind) const { return kind == unresolved ? word_ == 0 : (word_ & kind) != 0; }
    unsigned base() const { return word_ >> 16; }
    /// The code and its extra bits together.
    unsigned bitCount() const { return word_ & 0x3F; }

    /// Takes the code and its extra bits from the reader, and answers the number they stand for.
    unsigned takeValue(BitReader& reader) const {
        const unsigned codeLength = word_ >> 8 & 0xF;
        return base() + (reader.take(bitCount()) >> codeLength);
    }

private:
    uint32_t word_ = 0;
};

enum class Alphabet { literalsAndLengths, distances, codeLengths };

/// Decodes a canonical Huffman code: one look-up for codes of up to ten bits, and a short search
/// by length for the rare longer ones.
class DecodingTable {
public:
    /// False unless the lengths make a complete code, or use one symbol at most.
    [[nodiscard]] bool build(Alphabet alphabet, std::span<const uint8_t> codeLengths);

    /// May be `unresolved`.
    CodeEntry lookUpShort(uint64_t bits) const { return short_[bits % short_.size()]; }

    CodeEntry lookUp(uint64_t bits) const {
        const CodeEntry entry = lookUpShort(bits);
        return entry.is(CodeEntry::unresolved) ? lookUpLong(bits) : entry;
    }

    static constexpr unsigned kShortBits = 10;

private:
    /// The codes of one length are consecutive numbers, and their entries are neighbours.
    struct LengthGroup {
        unsigned firstCode = 0;
        unsigned firstEntry = 0;
        unsigned count = 0;
    };

    bool groupByLength(std::span<const uint8_t> codeLengths);
    void fillShortTable();
    CodeEntry lookUpLong(uint64_t bits) const;

    std::array<CodeEntry, 1U << kShortBits> short_;
    std::array<LengthGroup, kMaxCodeLength + 1> groups_;
    std::array<CodeEntry, kLiteralAlphabetSize> inCodeOrder_;
};

}  // namespace flate
