#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "flate/adler32.h"
#include "flate/bit_writer.h"
#include "flate/blocks.h"
#include "flate/buffer.h"
#include "flate/dictionary.h"
#include "flate/format.h"
#include "flate/lz_codes.h"

namespace flate {

/// The low bits of the flags say how many earlier places a match search may try.
inline constexpr uint32_t kDeflateProbeMask = 0xFFF;
inline constexpr uint32_t kDeflateZlibHeader = 0x1000;
/// Compute the checksum for a raw stream too.
inline constexpr uint32_t kDeflateComputeAdler = 0x2000;
/// Take each match as it comes, without looking for a longer one a byte later.
inline constexpr uint32_t kDeflateGreedy = 0x4000;
/// Keep the index of the stream before. The output is valid, but may depend on that stream.
inline constexpr uint32_t kDeflateSkipClearing = 0x8000;
/// Look only for repeats of the previous byte.
inline constexpr uint32_t kDeflateRunsOnly = 0x10000;
/// Ignore matches of five bytes or fewer.
inline constexpr uint32_t kDeflateFilterMatches = 0x20000;
inline constexpr uint32_t kDeflateStaticOnly = 0x40000;
inline constexpr uint32_t kDeflateStoredOnly = 0x80000;

/// The flags for a zlib stream, from 0 (stored) to 10 (smallest).
uint32_t deflateFlagsForLevel(int level);

/// Takes finished output; false ends the compression.
using PutFunction = bool (*)(std::span<const uint8_t> bytes, void* user);

enum class DeflateStatus { badParameter = -2, putFailed, okay, done };

struct DeflateProgress {
    DeflateStatus status;
    size_t consumed = 0;
    size_t produced = 0;
};

/// Makes one DEFLATE stream from input in any number of pieces. At 370 KiB it belongs on the heap.
class deflate_compressor {
public:
    /// Begins a stream. Without a put function, the output goes to the buffers of the calls.
    void start(uint32_t flags, PutFunction put = nullptr, void* putUser = nullptr);

    /// Stops when the input is used up or `output` is full; call again with what is left.
    /// `Flush::sync` makes all input so far decodable, `Flush::full` also lets the decoder start
    /// afresh from there, and `Flush::finish` must be repeated until the status is `done`.
    /// After any status but `okay`, only `start` helps.
    DeflateProgress deflate_compress(std::span<const uint8_t> input, std::span<uint8_t> output,
                                     Flush flush);

    uint32_t adler32() const { return adler_; }

private:
    /// Around a block: the zlib header, and the trailer or an empty stored block.
    static constexpr size_t kFramingSize = 16;

    DeflateStatus run(std::span<const uint8_t>& input, std::span<uint8_t>& output, Flush flush);
    void takeInput(std::span<const uint8_t>& input);

    // These two code input while there is that much look-ahead. True if the block is complete.
    bool deflate_compress_fast(size_t minLookAhead);
    bool deflate_compress_normal(size_t minLookAhead);
    Match findMatch();
    void parse(Match match);

    void deflate_flush_block(Flush flush);
    std::span<const uint8_t> blockInput() const;
    bool deflate_flush_output_buffer(std::span<uint8_t>& output);

    uint32_t flags_ = 0;
    std::array<unsigned, 2> probeLimits_{};  ///< for beating a short match and a long one
    PutFunction put_ = nullptr;
    void* putUser_ = nullptr;

    DeflateStatus status_ = DeflateStatus::badParameter;
    bool isFinishing_ = false;
    bool needsZlibHeader_ = false;
    Flush lastFlush_ = Flush::none;  ///< since the latest input
    uint32_t adler_ = kInitialAdler;

    Match held_;  ///< found one byte before the cursor, and not yet recorded
    Dictionary dictionary_;
    LZCodes codes_;
    BitWriter writer_;
    std::span<const uint8_t> undelivered_;
    std::array<uint8_t, kMaxBlockSize + kFramingSize + BitWriter::kSlack> output_;
};

/// Compresses `input` as one whole stream. False when the heap or the put function refuses.
bool deflate_compress_mem_to_output(std::span<const uint8_t> input, PutFunction put, void* putUser,
                                    uint32_t flags);

struct deflate_output_buffer {
    Buffer<uint8_t> bytes;
    bool expandable = true;  ///< may `bytes` grow beyond its capacity?
};

/// The put function that appends to a `deflate_output_buffer`.
bool deflate_output_buffer_putter(std::span<const uint8_t> bytes, void* buffer);

}  // namespace flate
