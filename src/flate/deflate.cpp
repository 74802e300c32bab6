#include "flate/deflate.h"

#include <algorithm>
#include <new>
#include <utility>

namespace flate {
namespace {

constexpr std::array<uint32_t, 11> s_deflate_probe_counts = {0,   1,   6,   32,  16,  32,
                                                             128, 256, 512, 768, 1500};
constexpr int kDefaultLevel = 6;
constexpr int kFirstLazyLevel = 4;

/// From this length on, a held match is challenged with a quarter of the probes.
constexpr unsigned kLongMatch = 32;
/// From this length on, a match is not held back at all.
constexpr unsigned kAmpleMatch = 128;
constexpr unsigned kLongestFilteredMatch = 5;
/// From this distance on, the shortest match costs more bits than its literals.
constexpr unsigned kFarDistance = 8192;
/// A block that may have to be stored ends here, while its bytes are still in the window.
constexpr size_t kStorableBlockSize = size_t{31} << 10;

constexpr unsigned probeLimit(unsigned probes) {
    return 1 + (probes + 2) / 3;
}

bool isWorthCoding(Match match) {
    return match.length > kMinMatch || (match && match.distance < kFarDistance);
}

bool takesFastPath(uint32_t flags) {
    constexpr uint32_t kDeciding = kDeflateProbeMask | kDeflateGreedy | kDeflateRunsOnly |
                                   kDeflateFilterMatches | kDeflateStoredOnly;
    return (flags & kDeciding) == (kDeflateGreedy | 1);
}

bool compressesPoorly(const LZCodes& codes) {
    return codes.size() * 115 / 128 >= codes.inputSize();
}

/// The second header byte tells how hard the compressor tried, and completes a multiple of 31.
void writeZlibHeader(BitWriter& writer, unsigned probes) {
    writer.put((kWindowBits - 8) << 4 | kZlibMethodDeflate, 8);
    switch (probes) {
        case 0:
        case 1: return writer.put(0x01, 8);
        case 6:
        case 16:
        case 32: return writer.put(0x5E, 8);
        case 128: return writer.put(0x9C, 8);
        default: return writer.put(0xDA, 8);
    }
}

}  // namespace

uint32_t deflateFlagsForLevel(int level) {
    const size_t index =
        level < 0 ? kDefaultLevel : std::min<size_t>(level, s_deflate_probe_counts.size() - 1);
    return s_deflate_probe_counts[index] | kDeflateZlibHeader | kDeflateComputeAdler |
           (level < kFirstLazyLevel ? kDeflateGreedy : 0) | (level == 0 ? kDeflateStoredOnly : 0);
}

void deflate_compressor::start(uint32_t flags, PutFunction put, void* putUser) {
    const unsigned probes = flags & kDeflateProbeMask;
    flags_ = flags;
    probeLimits_ = {probeLimit(probes), probeLimit(probes / 4)};
    put_ = put;
    putUser_ = putUser;

    status_ = DeflateStatus::okay;
    isFinishing_ = false;
    needsZlibHeader_ = flags & kDeflateZlibHeader;
    lastFlush_ = Flush::none;
    adler_ = kInitialAdler;

    held_ = {};
    dictionary_.clearHistory();
    if (!(flags & kDeflateSkipClearing)) dictionary_.clearIndex();
    codes_.clear();
    writer_ = {};
    undelivered_ = {};
}

DeflateProgress deflate_compressor::deflate_compress(std::span<const uint8_t> input,
                                                     std::span<uint8_t> output, Flush flush) {
    const bool hasOneDestination = (put_ != nullptr) != (output.data() != nullptr);
    const bool hasInput = input.data() || input.empty();
    if (status_ != DeflateStatus::okay || !hasOneDestination || !hasInput ||
        (isFinishing_ && flush != Flush::finish)) {
        return {status_ = DeflateStatus::badParameter};
    }
    isFinishing_ = flush == Flush::finish;

    std::span<const uint8_t> inputLeft = input;
    std::span<uint8_t> outputLeft = output;
    status_ = run(inputLeft, outputLeft, flush);
    return {status_, input.size() - inputLeft.size(), output.size() - outputLeft.size()};
}

DeflateStatus deflate_compressor::run(std::span<const uint8_t>& input, std::span<uint8_t>& output,
                                      Flush flush) {
    for (;;) {
        if (!deflate_flush_output_buffer(output)) {
            return put_ ? DeflateStatus::putFailed : DeflateStatus::okay;
        }
        if (lastFlush_ == Flush::finish) return DeflateStatus::done;
        takeInput(input);

        // Unless a flush is due, wait for enough input that no match is cut short.
        const size_t minLookAhead = input.empty() && flush != Flush::none ? 1 : kMaxMatch;
        if (takesFastPath(flags_) ? deflate_compress_fast(minLookAhead)
                                  : deflate_compress_normal(minLookAhead)) {
            deflate_flush_block(Flush::none);
        } else if (input.empty()) {
            if (flush <= lastFlush_) return DeflateStatus::okay;
            deflate_flush_block(flush);
            lastFlush_ = flush;
        }
    }
}

void deflate_compressor::takeInput(std::span<const uint8_t>& input) {
    const size_t count = dictionary_.append(input);
    if (count == 0) return;
    if (flags_ & (kDeflateZlibHeader | kDeflateComputeAdler)) {
        adler_ = flate_adler32(adler_, input.first(count));
    }
    input = input.subspan(count);
    lastFlush_ = Flush::none;
}

// From bytes to literals and matches.

bool deflate_compressor::deflate_compress_fast(size_t minLookAhead) {
    while (dictionary_.lookAhead() >= minLookAhead) {
        if (const Match match = dictionary_.findQuickly(); isWorthCoding(match)) {
            codes_.addMatch(match);
            dictionary_.advance(match.length);
        } else {
            codes_.addLiteral(*dictionary_.cursor());
            dictionary_.advance(1);
        }
        if (codes_.isFull()) return true;
    }
    return false;
}

bool deflate_compressor::deflate_compress_normal(size_t minLookAhead) {
    while (dictionary_.lookAhead() >= minLookAhead) {
        parse(findMatch());
        if (codes_.isFull()) return true;
        if (codes_.inputSize() > kStorableBlockSize &&
            (compressesPoorly(codes_) || (flags_ & kDeflateStoredOnly))) {
            return true;
        }
    }
    return false;
}

/// A match at the cursor that is longer than the held one.
inline Match deflate_compressor::findMatch() {
    if (flags_ & kDeflateStoredOnly) return {};
    const Match match = flags_ & kDeflateRunsOnly
                            ? dictionary_.matchAt(1)
                            : dictionary_.deflate_find_match(
                                  held_.length, probeLimits_[held_.length >= kLongMatch]);
    const bool isFiltered =
        (flags_ & kDeflateFilterMatches) && match.length <= kLongestFilteredMatch;
    const bool startsTheWindow = match.distance == dictionary_.position() % kWindowSize;
    return isWorthCoding(match) && !isFiltered && !startsTheWindow ? match : Match{};
}

/// Lazy parsing: a match waits for one byte, and shrinks to a literal if a longer one starts there.
inline void deflate_compressor::parse(Match match) {
    if (const Match held = std::exchange(held_, {})) {
        if (!match) {
            codes_.addMatch(held);
            dictionary_.advance(held.length - 1);
            return;
        }
        codes_.addLiteral(dictionary_.cursor()[-1]);
    }
    if (!match) {
        codes_.addLiteral(*dictionary_.cursor());
        dictionary_.advance(1);
    } else if (match.length >= kAmpleMatch || (flags_ & (kDeflateGreedy | kDeflateRunsOnly))) {
        codes_.addMatch(match);
        dictionary_.advance(match.length);
    } else {
        held_ = match;
        dictionary_.advance(1);
    }
}

// From literals and matches to output.

void deflate_compressor::deflate_flush_block(Flush flush) {
    writer_.setOutput(output_.data());
    if (std::exchange(needsZlibHeader_, false)) {
        writeZlibHeader(writer_, flags_ & kDeflateProbeMask);
    }

    const bool isFinal = flush == Flush::finish;
    if (flags_ & kDeflateStoredOnly) {
        writeStoredBlock(writer_, blockInput(), isFinal);
    } else {
        writeCompressedBlock(writer_, codes_, blockInput(), flags_ & kDeflateStaticOnly, isFinal);
    }
    codes_.clear();

    if (isFinal) {
        writer_.alignToByte();
        if (flags_ & kDeflateZlibHeader) writer_.put(__builtin_bswap32(adler_), 32);
    } else if (flush != Flush::none) {
        writeStoredBlock(writer_, {}, /*isFinal=*/false);
    }
    if (flush == Flush::full) {
        dictionary_.clearHistory();
        dictionary_.clearIndex();
    }
    undelivered_ = {output_.data(), writer_.end()};
}

/// The bytes that the block's codes stand for; empty if they have begun to leave the window.
std::span<const uint8_t> deflate_compressor::blockInput() const {
    const size_t back = codes_.inputSize() + (held_ ? 1 : 0);
    if (back > dictionary_.history()) return {};
    return {dictionary_.cursor() - back, codes_.inputSize()};
}

/// False while finished bytes remain undelivered.
bool deflate_compressor::deflate_flush_output_buffer(std::span<uint8_t>& output) {
    if (undelivered_.empty()) return true;
    if (put_) return put_(std::exchange(undelivered_, {}), putUser_);
    const size_t count = std::min(undelivered_.size(), output.size());
    std::copy_n(undelivered_.data(), count, output.data());
    output = output.subspan(count);
    undelivered_ = undelivered_.subspan(count);
    return undelivered_.empty();
}

bool deflate_compress_mem_to_output(std::span<const uint8_t> input, PutFunction put, void* putUser,
                                    uint32_t flags) {
    auto storage = Buffer<deflate_compressor>::allocate(1);
    if (!storage) return false;
    auto* compressor = new (storage.data()) deflate_compressor;
    compressor->start(flags, put, putUser);
    return compressor->deflate_compress(input, {}, Flush::finish).status == DeflateStatus::done;
}

bool deflate_output_buffer_putter(std::span<const uint8_t> bytes, void* buffer) {
    auto& output = *static_cast<deflate_output_buffer*>(buffer);
    const bool fits = bytes.size() <= output.bytes.capacity() - output.bytes.size();
    return (fits || output.expandable) && output.bytes.append(bytes);
}

}  // namespace flate
