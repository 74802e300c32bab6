#include "flate/decoding_table.h"

#include <algorithm>

namespace flate {
namespace {

CodeEntry entryFor(Alphabet alphabet, unsigned symbol, unsigned codeLength) {
    const auto rangeFrom = [codeLength](std::span<const SymbolRange> ranges, size_t index) {
        return index < ranges.size() ? CodeEntry(CodeEntry::range, codeLength, ranges[index])
                                     : CodeEntry(CodeEntry::invalid, codeLength);
    };
    if (alphabet == Alphabet::distances) return rangeFrom(kDistanceRanges, symbol);
    if (symbol < kEndOfBlock) return {CodeEntry::literal, codeLength, {uint16_t(symbol), 0}};
    if (symbol == kEndOfBlock) return {CodeEntry::endOfBlock, codeLength};
    return rangeFrom(kLengthRanges, symbol - kFirstLengthSymbol);
}

}  // namespace

bool DecodingTable::build(Alphabet alphabet, std::span<const uint8_t> codeLengths) {
    if (!groupByLength(codeLengths)) return false;

    std::array<unsigned, kMaxCodeLength + 1> placed{};
    for (unsigned symbol = 0; symbol < codeLengths.size(); ++symbol) {
        const unsigned length = codeLengths[symbol];
        if (length == 0) continue;
        inCodeOrder_[groups_[length].firstEntry + placed[length]++] =
            entryFor(alphabet, symbol, length);
    }
    fillShortTable();
    return true;
}

bool DecodingTable::groupByLength(std::span<const uint8_t> codeLengths) {
    groups_ = {};
    for (const uint8_t length : codeLengths) ++groups_[length].count;

    unsigned nextCode = 0;
    unsigned used = 0;
    for (LengthGroup& group : std::span(groups_).subspan(1)) {
        group.firstCode = 2 * nextCode;
        group.firstEntry = used;
        nextCode = group.firstCode + group.count;
        used += group.count;
    }
    return nextCode == 1U << kMaxCodeLength || used <= 1;
}

// A code fills every slot whose low bits it is. Doubling the table for each further bit repeats
// the shorter codes by block copies.
void DecodingTable::fillShortTable() {
    short_[0] = {};
    for (unsigned length = 1; length <= kShortBits; ++length) {
        const size_t filled = size_t{1} << (length - 1);
        std::copy_n(short_.begin(), filled, short_.begin() + filled);
        const LengthGroup& group = groups_[length];
        for (unsigned i = 0; i < group.count; ++i) {
            short_[reverseBits(group.firstCode + i, length)] = inCodeOrder_[group.firstEntry + i];
        }
    }
}

CodeEntry DecodingTable::lookUpLong(uint64_t bits) const {
    const unsigned longestCode = reverseBits(unsigned(bits), kMaxCodeLength);
    for (unsigned length = kShortBits + 1; length <= kMaxCodeLength; ++length) {
        const LengthGroup& group = groups_[length];
        const unsigned index = (longestCode >> (kMaxCodeLength - length)) - group.firstCode;
        if (index < group.count) return inCodeOrder_[group.firstEntry + index];
    }
    return {CodeEntry::invalid, 0};
}

}  // namespace flate
