#include "rarez/codecs/jpeg/huffman.h"

#include <algorithm>

#include "rarez/codecs/jpeg/blocks.h"

namespace rarez::jpeg {

bool huff_tables::make_huff_table(const HuffmanDefinition& definition) {
    fast_.fill(0);
    symbols_ = definition.symbols;
    int code = 0;
    int index = 0;
    for (int length = 1; length <= 16; ++length) {
        const int count = definition.counts[length - 1];
        if (code + count > 1 << length) return false;
        symbolOffset_[length] = index - code;
        for (int i = 0; i < count; ++i, ++index, ++code) {
            if (length > kFastBits) continue;
            const int shift = kFastBits - length;
            const auto entry = uint16_t(length << 8 | definition.symbols[index]);
            std::fill_n(&fast_[code << shift], 1 << shift, entry);
        }
        largestCode_[length] = count > 0 ? code - 1 : -1;
        code <<= 1;
    }
    buildShortCoefficients();
    return true;
}

void huff_tables::buildShortCoefficients() {
    for (uint32_t index = 0; index < fast_.size(); ++index) {
        shortCoefficients_[index] = 0;
        const int entry = fast_[index];
        const int length = entry >> 8;
        const int run = (entry >> 4) & 0xF;
        const int size = entry & 0xF;
        if (length == 0 || size == 0 || length + size > kFastBits) continue;
        const uint32_t bits = (index >> (kFastBits - length - size)) & ((1U << size) - 1);
        shortCoefficients_[index] = extend(bits, size) * 65536 | run << 8 | (length + size);
    }
}

int huff_tables::decodeLong(BitReader& bits) const {
    const uint32_t next = bits.peek(16);
    for (int length = kFastBits + 1; length <= 16; ++length) {
        const auto code = int32_t(next >> (16 - length));
        if (code <= largestCode_[length]) {
            bits.consume(length);
            return symbols_[code + symbolOffset_[length]];
        }
    }
    bits.consume(16);
    return 0;
}

}  // namespace rarez::jpeg
