#include "flate/blocks.h"

#include <algorithm>
#include <array>

#include "flate/huffman.h"

namespace flate {
namespace {

/// Below this many input bytes, describing a code costs more than it can save.
constexpr size_t kMinDynamicInput = 48;
constexpr unsigned kBlockHeaderBits = 3;
constexpr unsigned kMaxCodeLengthLength = (1U << kCodeLengthLengthBits) - 1;

struct BlockCodes {
    HuffmanCode literals;
    HuffmanCode distances;
};

constexpr BlockCodes kStaticCodes = {HuffmanCode(kStaticLiteralLengths),
                                     HuffmanCode(kStaticDistanceLengths)};

void startBlock(BitWriter& writer, BlockType type, bool isFinal) {
    writer.put(unsigned(type) << 1 | unsigned(isFinal), kBlockHeaderBits);
}

void addInRange(BitWriter& writer, SymbolRange range, size_t value) {
    writer.add(value - range.base, range.extraBits);
}

/// The number of lengths without the zeros at the end, but no less than the field can say.
size_t countToSend(std::span<const uint8_t> lengths, SymbolRange field) {
    size_t count = lengths.size();
    while (count > field.base && lengths[count - 1] == 0) --count;
    return count;
}

/// Sends the code lengths of a dynamic block: as runs, in a Huffman code of their own.
class CodeLengthWriter {
public:
    explicit CodeLengthWriter(const BlockCodes& codes)
        : literalCount_(countToSend(codes.literals.lengths, kLiteralCountField)),
          distanceCount_(countToSend(codes.distances.lengths, kDistanceCountField)) {
        std::array<uint8_t, kMaxLengths> lengths{};
        auto* end = std::copy_n(codes.literals.lengths.data(), literalCount_, lengths.data());
        end = std::copy_n(codes.distances.lengths.data(), distanceCount_, end);
        for (auto* run = lengths.data(); run != end;) {
            auto* next = std::find_if(run, end, [run](uint8_t length) { return length != *run; });
            addRun(*run, unsigned(next - run));
            run = next;
        }
    }

    void write(BitWriter& writer) const {
        const HuffmanCode code = deflate_optimize_huffman_table(counts_, kMaxCodeLengthLength);
        std::array<uint8_t, kCodeLengthAlphabetSize> lengths{};
        for (size_t i = 0; i < lengths.size(); ++i) lengths[i] = code.lengths[kCodeLengthOrder[i]];
        const size_t lengthCount = countToSend(lengths, kCodeLengthCountField);

        addInRange(writer, kLiteralCountField, literalCount_);
        addInRange(writer, kDistanceCountField, distanceCount_);
        addInRange(writer, kCodeLengthCountField, lengthCount);
        for (size_t i = 0; i < lengthCount; ++i) writer.put(lengths[i], kCodeLengthLengthBits);
        for (const Item& item : std::span(items_).first(itemCount_)) {
            code.add(writer, item.symbol);
            if (item.symbol >= kRepeatPrevious) addInRange(writer, runRange(item.symbol), item.run);
            writer.commit();
        }
    }

private:
    static constexpr size_t kMaxLengths = kLiteralAlphabetSize + kDistanceAlphabetSize;

    struct Item {
        uint8_t symbol;
        uint8_t run;
    };

    void addRun(unsigned length, unsigned count) {
        if (length == 0) {
            count = addRepeats(kFewZeros, addRepeats(kManyZeros, count));
        } else {
            addItem(length);
            count = addRepeats(kRepeatPrevious, count - 1);
        }
        for (; count > 0; --count) addItem(length);
    }

    /// Covers as much of `count` as `symbol` can, and answers the rest.
    unsigned addRepeats(unsigned symbol, unsigned count) {
        const SymbolRange range = runRange(symbol);
        while (count >= range.base) {
            const unsigned run = std::min(count, range.base + (1U << range.extraBits) - 1);
            addItem(symbol, run);
            count -= run;
        }
        return count;
    }

    void addItem(unsigned symbol, unsigned run = 1) {
        items_[itemCount_++] = {uint8_t(symbol), uint8_t(run)};
        ++counts_[symbol];
    }

    size_t literalCount_;
    size_t distanceCount_;
    size_t itemCount_ = 0;
    std::array<Item, kMaxLengths> items_{};
    std::array<uint16_t, kCodeLengthAlphabetSize> counts_{};
};

BlockCodes deflate_start_static_block(BitWriter& writer, bool isFinal) {
    startBlock(writer, BlockType::staticCodes, isFinal);
    return kStaticCodes;
}

BlockCodes deflate_start_dynamic_block(BitWriter& writer, const LZCodes& lz, bool isFinal) {
    const BlockCodes codes = {deflate_optimize_huffman_table(lz.literalCounts(), kMaxCodeLength),
                              deflate_optimize_huffman_table(lz.distanceCounts(), kMaxCodeLength)};
    startBlock(writer, BlockType::dynamicCodes, isFinal);
    CodeLengthWriter(codes).write(writer);
    return codes;
}

/// What `deflate_compress_lz_codes` would write.
size_t codedBits(const LZCodes& lz, const BlockCodes& codes) {
    size_t bits =
        codes.literals.bitsFor(lz.literalCounts()) + codes.distances.bitsFor(lz.distanceCounts());
    for (size_t i = 0; i < kLengthRanges.size(); ++i) {
        bits += size_t{lz.literalCounts()[kFirstLengthSymbol + i]} * kLengthRanges[i].extraBits;
    }
    for (size_t i = 0; i < kDistanceRanges.size(); ++i) {
        bits += size_t{lz.distanceCounts()[i]} * kDistanceRanges[i].extraBits;
    }
    return bits;
}

void deflate_compress_lz_codes(BitWriter& target, const LZCodes& lz, const BlockCodes& codes) {
    BitWriter writer = target;  // a copy can stay in registers
    const auto putSymbol = [&](unsigned symbol) {
        codes.literals.add(writer, symbol);
        writer.commit();
    };
    lz.forEach(putSymbol, [&](Match match) {
        const unsigned lengthRange = kLengthRangeOf[match.length];
        const unsigned distanceRange = distanceRangeOf(match.distance);
        codes.literals.add(writer, kFirstLengthSymbol + lengthRange);
        addInRange(writer, kLengthRanges[lengthRange], match.length);
        codes.distances.add(writer, distanceRange);
        addInRange(writer, kDistanceRanges[distanceRange], match.distance);
        writer.commit();
    });
    putSymbol(kEndOfBlock);
    target = writer;
}

}  // namespace

void writeStoredBlock(BitWriter& writer, std::span<const uint8_t> bytes, bool isFinal) {
    startBlock(writer, BlockType::stored, isFinal);
    writer.alignToByte();
    writer.put(bytes.size(), 16);
    writer.put(bytes.size() ^ UINT16_MAX, 16);
    if (!bytes.empty()) writer.putBytes(bytes.data(), bytes.size());
}

void writeCompressedBlock(BitWriter& writer, const LZCodes& codes, std::span<const uint8_t> input,
                          bool staticOnly, bool isFinal) {
    // Once the header is written, the symbol counts give the block's size without writing it.
    const BitWriter start = writer;
    BlockCodes blockCodes = staticOnly || codes.inputSize() < kMinDynamicInput
                                ? deflate_start_static_block(writer, isFinal)
                                : deflate_start_dynamic_block(writer, codes, isFinal);
    const size_t size = size_t(writer.end() - start.end()) +
                        (writer.unfinishedBits() + codedBits(codes, blockCodes)) / 8;

    if (!input.empty() && size + 1 >= input.size()) {
        writer = start;
        writeStoredBlock(writer, input, isFinal);
        return;
    }
    if (size >= kMaxBlockSize) {
        writer = start;
        blockCodes = deflate_start_static_block(writer, isFinal);
    }
    deflate_compress_lz_codes(writer, codes, blockCodes);
}

}  // namespace flate
