#include "flate/inflate.h"

#include <algorithm>
#include <bit>

#include "ravok/cpu/simd.h"

namespace flate {
namespace {

namespace simd = ravok::simd;
using enum InflateStatus;

constexpr std::nullopt_t kGoOn = std::nullopt;

constexpr size_t kChunk = sizeof(simd::U8x16);

void copyChunk(uint8_t* to, const uint8_t* from) {
    simd::store(to, simd::load<simd::U8x16>(from));
}

/// Repeats the bytes that lie `distance` back. Writes less than two chunks beyond `length`.
inline void copyMatchInChunks(uint8_t* out, size_t distance, size_t length) {
    const uint8_t* from = out - distance;
    const uint8_t* const end = out + length;
    // Only `distance` bytes of a chunk are right when it overlaps its own target. Each such copy
    // doubles the pattern, and with it the distance from which the next can read.
    for (; distance < kChunk; distance *= 2) {
        copyChunk(out, from);
        out += distance;
        if (out >= end) return;
    }
    do {
        copyChunk(out, from);
        copyChunk(out + kChunk, from + kChunk);
        out += 2 * kChunk;
        from += 2 * kChunk;
    } while (out < end);
}

// What one turn of the quick loop may use: a few literals, then a match.
constexpr int kLiteralsPerRefill = BitReader::kRefillBits / DecodingTable::kShortBits - 1;
constexpr size_t kQuickInput = 2 * BitReader::kRefillBytes;
constexpr size_t kQuickOutput = kLiteralsPerRefill + kMaxMatch + 2 * kChunk;

}  // namespace

InflateProgress inflate_decompressor::inflate_decompress(std::span<const uint8_t> input,
                                                         std::span<uint8_t> output, size_t position,
                                                         unsigned flags) {
    const bool isRing = !(flags & inflateFlagWholeOutput);
    if (position > output.size() || (isRing && !std::has_single_bit(output.size()))) {
        return {badParameter};
    }
    reader_.setInput(input);
    output_ = output;
    position_ = startPosition_ = position;
    flags_ = flags;

    Stop stop;
    while (!stop) stop = runStep();

    InflateStatus status = *stop;
    if (status == malformed) step_ = Step::failed;
    if (status == needsMoreInput && !(flags & inflateFlagMoreInput)) status = inputExhausted;
    const size_t produced = position_ - position;
    producedEarlier_ += produced;
    return {checkAdler(status, output.subspan(position, produced)),
            input.size() - reader_.bytesLeft(), produced};
}

InflateStatus inflate_decompressor::checkAdler(InflateStatus status,
                                               std::span<const uint8_t> produced) {
    const bool isWanted = flags_ & (inflateFlagZlibHeader | inflateFlagComputeAdler);
    if (isFailure(status) || !isWanted || (flags_ & inflateFlagSkipAdler)) return status;
    if (!produced.empty()) adler_ = flate_adler32(adler_, produced);
    const bool hasTrailer = status == done && (flags_ & inflateFlagZlibHeader);
    return hasTrailer && adler_ != expectedAdler_ ? adlerMismatch : status;
}

auto inflate_decompressor::runStep() -> Stop {
    switch (step_) {
        case Step::zlibHeader: return readZlibHeader();
        case Step::blockHeader: return readBlockHeader();
        case Step::storedLength: return readStoredLength();
        case Step::storedBytes: return copyStoredBytes();
        case Step::tableSizes: return readTableSizes();
        case Step::codeLengthCode: return readCodeLengthCode();
        case Step::codeLengths: return readCodeLengths();
        case Step::symbols: return readSymbols();
        case Step::distance: return readDistance();
        case Step::match: return copyMatch();
        case Step::trailer: return readTrailer();
        case Step::finished: return done;
        case Step::failed: break;
    }
    return malformed;
}

auto inflate_decompressor::goTo(Step step) -> Stop {
    step_ = step;
    return kGoOn;
}

auto inflate_decompressor::endBlock() -> Stop {
    return goTo(isFinalBlock_ ? Step::trailer : Step::blockHeader);
}

// The frame around the data.

auto inflate_decompressor::readZlibHeader() -> Stop {
    if (!(flags_ & inflateFlagZlibHeader)) return goTo(Step::blockHeader);
    if (!reader_.need(16)) return needsMoreInput;
    const unsigned methodByte = reader_.take(8);
    const unsigned flagByte = reader_.take(8);
    if ((methodByte << 8 | flagByte) % kZlibHeaderDivisor != 0 ||
        (flagByte & kZlibPresetDictionary) || (methodByte & 0xF) != kZlibMethodDeflate) {
        return malformed;
    }
    const size_t windowSize = size_t{256} << (methodByte >> 4);
    const bool fits =
        (flags_ & inflateFlagWholeOutput) || windowSize <= std::min(kWindowSize, output_.size());
    return fits ? goTo(Step::blockHeader) : malformed;
}

auto inflate_decompressor::readBlockHeader() -> Stop {
    if (!reader_.need(3)) return needsMoreInput;
    isFinalBlock_ = reader_.take(1) != 0;
    switch (BlockType(reader_.take(2))) {
        case BlockType::stored: reader_.alignToByte(); return goTo(Step::storedLength);
        case BlockType::staticCodes:
            return buildTables(kStaticLiteralLengths, kStaticDistanceLengths);
        case BlockType::dynamicCodes: return goTo(Step::tableSizes);
    }
    return malformed;
}

auto inflate_decompressor::readTrailer() -> Stop {
    if (flags_ & inflateFlagZlibHeader) {
        reader_.alignToByte();
        if (!reader_.need(32)) return needsMoreInput;
        expectedAdler_ = __builtin_bswap32(reader_.take(32));
    }
    return goTo(Step::finished);
}

// Stored blocks.

auto inflate_decompressor::readStoredLength() -> Stop {
    if (!reader_.need(32)) return needsMoreInput;
    bytesToCopy_ = reader_.take(16);
    const unsigned complement = reader_.take(16);
    return (bytesToCopy_ ^ complement) == UINT16_MAX ? goTo(Step::storedBytes) : malformed;
}

auto inflate_decompressor::copyStoredBytes() -> Stop {
    const std::span<const uint8_t> bytes = reader_.takeBytes(std::min(bytesToCopy_, spaceLeft()));
    std::copy(bytes.begin(), bytes.end(), output_.data() + position_);
    position_ += bytes.size();
    bytesToCopy_ -= bytes.size();
    if (bytesToCopy_ == 0) return endBlock();
    return spaceLeft() == 0 ? outputFull : needsMoreInput;
}

// The codes of a dynamic block.

auto inflate_decompressor::readTableSizes() -> Stop {
    if (!reader_.need(kLiteralCountField.extraBits + kDistanceCountField.extraBits +
                      kCodeLengthCountField.extraBits)) {
        return needsMoreInput;
    }
    literalCount_ = reader_.take(kLiteralCountField);
    distanceCount_ = reader_.take(kDistanceCountField);
    codeLengthCount_ = reader_.take(kCodeLengthCountField);
    lengths_ = {};
    lengthsRead_ = 0;
    return goTo(Step::codeLengthCode);
}

auto inflate_decompressor::readCodeLengthCode() -> Stop {
    for (; lengthsRead_ < codeLengthCount_; ++lengthsRead_) {
        if (!reader_.need(kCodeLengthLengthBits)) return needsMoreInput;
        lengths_[kCodeLengthOrder[lengthsRead_]] = uint8_t(reader_.take(kCodeLengthLengthBits));
    }
    lengthsRead_ = 0;
    const auto lengths = std::span(lengths_).first(kCodeLengthAlphabetSize);
    return codeLengthTable_.build(Alphabet::codeLengths, lengths) ? goTo(Step::codeLengths)
                                                                  : malformed;
}

auto inflate_decompressor::readCodeLengths() -> Stop {
    const auto lengths = std::span(lengths_).first(literalCount_ + distanceCount_);
    while (lengthsRead_ < lengths.size()) {
        const std::optional<CodeEntry> code = peekCode(codeLengthTable_);
        if (!code) return needsMoreInput;
        if (code->is(CodeEntry::invalid)) return malformed;
        const unsigned symbol = code->base();
        const SymbolRange run = symbol < kRepeatPrevious ? SymbolRange{1, 0} : runRange(symbol);
        if (!reader_.need(code->bitCount() + run.extraBits)) return needsMoreInput;
        reader_.drop(code->bitCount());

        const size_t count = reader_.take(run);
        if (count > lengths.size() - lengthsRead_) return malformed;
        uint8_t length = symbol < kRepeatPrevious ? symbol : 0;
        if (symbol == kRepeatPrevious) {
            if (lengthsRead_ == 0) return malformed;
            length = lengths[lengthsRead_ - 1];
        }
        std::fill_n(&lengths[lengthsRead_], count, length);
        lengthsRead_ += count;
    }
    return buildTables(lengths.first(literalCount_), lengths.last(distanceCount_));
}

auto inflate_decompressor::buildTables(std::span<const uint8_t> literals,
                                       std::span<const uint8_t> distances) -> Stop {
    const bool areSound = literalTable_.build(Alphabet::literalsAndLengths, literals) &&
                          distanceTable_.build(Alphabet::distances, distances);
    return areSound ? goTo(Step::symbols) : malformed;
}

// Coded data.

/// The next code, with its bits and its extra bits at hand; nothing if the input ends first.
std::optional<CodeEntry> inflate_decompressor::peekCode(const DecodingTable& table) {
    do {
        const CodeEntry code = table.lookUp(reader_.peek());
        if (code.bitCount() <= reader_.bitCount()) return code;
    } while (reader_.need(reader_.bitCount() + 1));
    return std::nullopt;
}

auto inflate_decompressor::readSymbols() -> Stop {
    if ((flags_ & inflateFlagWholeOutput) && reader_.bytesLeft() >= kQuickInput &&
        spaceLeft() >= kQuickOutput) {
        return readSymbolsQuickly();
    }
    const std::optional<CodeEntry> code = peekCode(literalTable_);
    if (!code) return needsMoreInput;
    if (code->is(CodeEntry::literal)) {
        if (spaceLeft() == 0) return outputFull;
        output_[position_++] = uint8_t(code->takeValue(reader_));
        return kGoOn;
    }
    if (code->is(CodeEntry::invalid)) return malformed;
    bytesToCopy_ = code->takeValue(reader_);
    return code->is(CodeEntry::range) ? goTo(Step::distance) : endBlock();
}

auto inflate_decompressor::readDistance() -> Stop {
    const std::optional<CodeEntry> code = peekCode(distanceTable_);
    if (!code) return needsMoreInput;
    if (code->is(CodeEntry::invalid)) return malformed;
    distance_ = code->takeValue(reader_);
    return goTo(Step::match);
}

auto inflate_decompressor::copyMatch() -> Stop {
    const bool isRing = !(flags_ & inflateFlagWholeOutput);
    const uint64_t produced = producedEarlier_ + (position_ - startPosition_);
    const uint64_t reach = isRing ? std::min<uint64_t>(produced, output_.size()) : position_;
    if (distance_ > reach) return malformed;

    const size_t mask = isRing ? output_.size() - 1 : SIZE_MAX;
    const size_t count = std::min(bytesToCopy_, spaceLeft());
    for (size_t at = position_; at < position_ + count; ++at) {
        output_[at] = output_[(at - distance_) & mask];
    }
    position_ += count;
    bytesToCopy_ -= count;
    return bytesToCopy_ == 0 ? goTo(Step::symbols) : outputFull;
}

/// The three steps above in one loop, for as long as neither the input nor the output can run out
/// within a turn. It works on copies, which the compiler can keep in registers.
auto inflate_decompressor::readSymbolsQuickly() -> Stop {
    BitReader reader = reader_;
    uint8_t* const start = output_.data();
    uint8_t* const lastTurn = start + output_.size() - kQuickOutput;
    uint8_t* out = start + position_;

    reader.refill();
    CodeEntry code = literalTable_.lookUpShort(reader.peek());
    do {
        if (code.is(CodeEntry::literal)) {
            int budget = kLiteralsPerRefill;
            do {
                *out++ = uint8_t(code.base());
                reader.drop(code.bitCount());
                code = literalTable_.lookUpShort(reader.peek());
            } while (--budget > 0 && code.is(CodeEntry::literal));
            reader.refill();
            continue;
        }
        if (!code.is(CodeEntry::range)) [[unlikely]] {
            code = literalTable_.lookUp(reader.peek());
            if (code.is(CodeEntry::invalid)) return malformed;
            if (!code.is(CodeEntry::range)) {
                reader.drop(code.bitCount());
                if (code.is(CodeEntry::endOfBlock)) {
                    endBlock();
                    break;
                }
                *out++ = uint8_t(code.base());
                reader.refill();
                code = literalTable_.lookUpShort(reader.peek());
                continue;
            }
        }
        const size_t length = code.takeValue(reader);
        const CodeEntry distanceCode = distanceTable_.lookUp(reader.peek());
        const size_t distance = distanceCode.takeValue(reader);
        if (distanceCode.is(CodeEntry::invalid) || distance > size_t(out - start)) return malformed;
        reader.refill();
        code = literalTable_.lookUpShort(reader.peek());
        copyMatchInChunks(out, distance, length);
        out += length;
    } while (out <= lastTurn && reader.bytesLeft() >= BitReader::kRefillBytes);

    reader.giveBack();
    reader_ = reader;
    position_ = size_t(out - start);
    return kGoOn;
}

}  // namespace flate
