#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "flate/adler32.h"
#include "flate/bit_reader.h"
#include "flate/decoding_table.h"
#include "flate/format.h"

namespace flate {

/// The stream has the zlib header and trailer.
inline constexpr unsigned inflateFlagZlibHeader = 1;
/// The input may go on in a later call.
inline constexpr unsigned inflateFlagMoreInput = 2;
/// The output buffer takes the whole result. Otherwise it is a ring whose size is a power of two.
inline constexpr unsigned inflateFlagWholeOutput = 4;
/// Compute the checksum of a raw stream too.
inline constexpr unsigned inflateFlagComputeAdler = 8;
/// Neither compute nor compare the checksum. The trailer must still be there.
inline constexpr unsigned inflateFlagSkipAdler = 16;

enum class InflateStatus {
    inputExhausted = -4,
    badParameter,
    adlerMismatch,
    malformed,
    done,
    needsMoreInput,
    outputFull,
};

constexpr bool isFailure(InflateStatus status) {
    return status < InflateStatus::done;
}

struct InflateProgress {
    InflateStatus status;
    size_t consumed = 0;
    size_t produced = 0;
};

/// Decodes one DEFLATE stream, and can stop and resume at any byte of its input or output.
class inflate_decompressor {
public:
    /// Writes from `position` towards the end of `output`. The rest of `output` holds what earlier
    /// calls produced; a ring that is full goes on at position 0. With `inflateFlagWholeOutput`,
    /// bytes after the produced ones may be overwritten too.
    InflateProgress inflate_decompress(std::span<const uint8_t> input, std::span<uint8_t> output,
                                       size_t position, unsigned flags);

    uint32_t adler32() const { return adler_; }

private:
    /// A step either completes, or takes no bits and says why the call must end.
    enum class Step {
        zlibHeader,
        blockHeader,
        storedLength,
        storedBytes,
        tableSizes,
        codeLengthCode,
        codeLengths,
        symbols,
        distance,
        match,
        trailer,
        finished,
        failed,
    };
    using Stop = std::optional<InflateStatus>;

    Stop runStep();
    Stop readZlibHeader();
    Stop readBlockHeader();
    Stop readStoredLength();
    Stop copyStoredBytes();
    Stop readTableSizes();
    Stop readCodeLengthCode();
    Stop readCodeLengths();
    Stop buildTables(std::span<const uint8_t> literals, std::span<const uint8_t> distances);
    Stop readSymbols();
    Stop readSymbolsQuickly();
    Stop readDistance();
    Stop copyMatch();
    Stop readTrailer();

    Stop goTo(Step step);
    Stop endBlock();
    std::optional<CodeEntry> peekCode(const DecodingTable& table);
    size_t spaceLeft() const { return output_.size() - position_; }
    InflateStatus checkAdler(InflateStatus status, std::span<const uint8_t> produced);

    // The running call.
    std::span<uint8_t> output_;
    size_t position_ = 0;
    size_t startPosition_ = 0;
    unsigned flags_ = 0;

    // The stream.
    Step step_ = Step::zlibHeader;
    BitReader reader_;
    uint64_t producedEarlier_ = 0;
    uint32_t adler_ = kInitialAdler;
    uint32_t expectedAdler_ = 0;

    // The block.
    bool isFinalBlock_ = false;
    size_t bytesToCopy_ = 0;  ///< of a stored block or a match
    size_t distance_ = 0;
    size_t literalCount_ = 0;
    size_t distanceCount_ = 0;
    size_t codeLengthCount_ = 0;
    size_t lengthsRead_ = 0;
    std::array<uint8_t, kLiteralAlphabetSize + kDistanceAlphabetSize> lengths_{};
    DecodingTable literalTable_;
    DecodingTable distanceTable_;
    DecodingTable codeLengthTable_;
};

}  // namespace flate
