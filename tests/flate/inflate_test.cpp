#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "support/allocation_counter.h"
#include "support/flate_drivers.h"

namespace flate {
namespace {

using support::Bytes;
using support::bytesOf;

/// Assembles a stream by hand.
class Bits {
public:
    Bits& number(unsigned value, unsigned count) {
        for (unsigned i = 0; i < count; ++i, ++count_) {
            if (count_ % 8 == 0) bytes_.push_back(0);
            bytes_.back() |= (value >> i & 1) << count_ % 8;
        }
        return *this;
    }

    Bits& code(std::string_view digits) {
        for (const char digit : digits) number(digit == '1', 1);
        return *this;
    }

    operator Bytes() const { return bytes_; }

private:
    Bytes bytes_;
    size_t count_ = 0;
};

// From the static codes.
constexpr std::string_view kLetterA = "10010001";
constexpr std::string_view kLength3 = "0000001";
constexpr std::string_view kLength258 = "11000101";
constexpr std::string_view kEnd = "0000000";

Bits staticBlock() {
    return Bits().number(1, 1).number(1, 2);
}

/// Announces 257 + 1 lengths, in a code with 0 as "00", 1 as "01", 16 as "10" and 18 as "11".
Bits dynamicBlock() {
    Bits bits = Bits().number(1, 1).number(2, 2).number(0, 5).number(0, 5).number(14, 4);
    for (const unsigned symbol : std::span(kCodeLengthOrder).first(18)) {
        bits.number(symbol <= 1 || symbol == 16 || symbol == 18 ? 2 : 0, 3);
    }
    return bits;
}

/// Goes on with 256 zeros, so that the next two lengths are those of the end and of distance 1.
Bits dynamicBlockWithoutLiterals() {
    return dynamicBlock().code("11").number(138 - 11, 7).code("11").number(118 - 11, 7);
}

/// The same after three lengths of its own (0 as "00", a repeat of the previous as "10" and two
/// extra bits 0), with the end and distance 1 as one-bit codes and the end code: sound but for
/// a repeat that has no previous length.
Bits emptyBlockAfter(std::string_view firstLengths) {
    return dynamicBlock()
        .code(firstLengths)
        .code("11")
        .number(138 - 11, 7)
        .code("11")
        .number(115 - 11, 7)
        .code("01")
        .code("01")
        .code("0");
}

// "abcabcabcabc", as zlib writes it.
const Bytes kAbc = {0x78, 0x9C, 0x4B, 0x4C, 0x4A, 0x4E, 0x84, 0x21, 0x00, 0x1D, 0xE0, 0x04, 0x99};

UncompressOutcome uncompress(const Bytes& stream, size_t capacity, int windowBits = kZlibStream,
                             bool skipAdler = false) {
    Bytes output(capacity);
    return flate_uncompress(output, stream, windowBits, skipAdler);
}

TEST(Inflate, DecodesHandMadeBlocks) {
    const struct {
        const char* name;
        Bytes stream;
        Bytes expected;
    } cases[] = {
        {"stored", {1, 2, 0, 0xFD, 0xFF, 'h', 'i'}, bytesOf("hi")},
        {"a run", staticBlock().code(kLetterA).code(kLength258).code("00000").code(kEnd),
         Bytes(259, 'a')},
        {"a code of one symbol", dynamicBlockWithoutLiterals().code("01").code("00").code("0"), {}},
        {"three lengths of zero first", emptyBlockAfter("000000"), {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(support::inflateAtOnce(c.stream, kRawStream, 300), c.expected) << c.name;
        EXPECT_EQ(support::inflateInPieces(c.stream, kRawStream, 300, {1, 1}), c.expected)
            << c.name;
    }
}

TEST(Inflate, RefusesMalformedBlocks) {
    const std::pair<const char*, Bytes> cases[] = {
        {"block type 3", Bits().number(7, 3)},
        {"a wrong complement", {1, 2, 0, 0xFD, 0xFE, 'h', 'i'}},
        {"a match before any output", staticBlock().code(kLength3).code("00000")},
        {"a match from too far", staticBlock().code(kLetterA).code(kLength3).code("00001")},
        {"length symbol 286", staticBlock().code(kLetterA).code("11000110")},
        {"distance symbol 30", staticBlock().code(kLetterA).code(kLength3).code("11110")},
        {"a repeat of no length", dynamicBlock().code("10").number(0, 2)},
        {"a repeat of no length in a sound block", emptyBlockAfter("1000")},
        {"a run past the lengths", dynamicBlockWithoutLiterals().code("01").code("10")},
        {"the unused half of a code", dynamicBlockWithoutLiterals().code("0100").code("1")},
        {"an incomplete code", Bits().number(5, 3).number(0, 14).number(02220, 12)},
    };
    for (const auto& [name, start] : cases) {
        // With bytes to spare, the fault is met in the quick loop and not taken for the end.
        const Bytes stream = support::join({start, Bytes(64, 0)});
        EXPECT_EQ(uncompress(stream, 4096, kRawStream).result, Result::dataError) << name;

        inflate_decompressor core;
        Bytes ring(kWindowSize);
        EXPECT_EQ(core.inflate_decompress(stream, ring, 0, 0).status, InflateStatus::malformed)
            << name;
    }
}

TEST(DecodingTable, WantsACompleteCodeOrOneSymbolAtMost) {
    const std::pair<Bytes, bool> cases[] = {{{2, 0, 1, 2}, true},
                                            {{0, 0}, true},
                                            {{0, 12}, true},
                                            {{1, 2}, false},
                                            {{1, 1, 15}, false}};
    for (const auto& [lengths, isSound] : cases) {
        EXPECT_EQ(DecodingTable().build(Alphabet::distances, lengths), isSound);
    }
}

TEST(Inflate, ChecksTheZlibHeader) {
    const auto withHeader = [](uint8_t method, uint8_t flags) {
        return support::join({{method, flags}, Bytes(kAbc.begin() + 2, kAbc.end())});
    };
    EXPECT_EQ(support::inflateAtOnce(kAbc, kZlibStream, 12), bytesOf("abcabcabcabc"));
    EXPECT_EQ(uncompress(withHeader(0x78, 0x9D), 12).result, Result::dataError) << "check bits";
    EXPECT_EQ(uncompress(withHeader(0x78, 0x20), 12).result, Result::dataError) << "dictionary";
    EXPECT_EQ(uncompress(withHeader(0x77, 0x09), 12).result, Result::dataError) << "method 7";

    const Bytes wideWindow = withHeader(0x88, 0x1C);
    EXPECT_EQ(uncompress(wideWindow, 12).result, Result::ok);
    EXPECT_FALSE(support::inflateInPieces(wideWindow, kZlibStream, 12, {99, 99}));
}

TEST(Inflate, MaySkipTheChecksumButNotTheTrailer) {
    Bytes damaged = kAbc;
    ++damaged.back();
    EXPECT_EQ(uncompress(damaged, 12).result, Result::dataError);
    EXPECT_EQ(uncompress(damaged, 12, kZlibStream, true).result, Result::ok);
    for (Bytes cut = kAbc; !cut.empty();) {
        cut.pop_back();
        EXPECT_EQ(uncompress(cut, 12, kZlibStream, true).result, Result::dataError) << cut.size();
    }
}

TEST(Inflate, StopsExactlyAtTheEndOfTheStream) {
    const Bytes text = support::compressibleBytes(5000, 1);
    for (const uint32_t flags : {16U, 16U | kDeflateZlibHeader}) {
        const Bytes stream = support::deflateAtOnce(text, flags);
        const UncompressOutcome outcome = uncompress(support::join({stream, Bytes(40, 0xFF)}), 9000,
                                                     support::windowBitsFor(flags));
        EXPECT_EQ(outcome.result, Result::ok);
        EXPECT_EQ(outcome.consumed, stream.size());
        EXPECT_EQ(outcome.produced, text.size());
    }
}

TEST(Inflate, AsksForRoomEvenWhenAllInputIsRead) {
    // The last byte holds the second "a" and the end, in codes of one bit.
    Bits bits = dynamicBlock().code("11").number('a' - 11, 7).code("01");
    bits.code("11").number(138 - 11, 7).code("11").number(20 - 11, 7).code("01").code("00");
    const Bytes stream = bits.code("0").code("0").code("1");
    const UncompressOutcome cramped = uncompress(stream, 1, kRawStream);
    EXPECT_EQ(cramped.consumed, stream.size());
    EXPECT_EQ(cramped.result, Result::bufferError);
    EXPECT_EQ(uncompress(stream, 2, kRawStream).result, Result::ok);
}

TEST(Inflate, SeesThatAZlibStreamEndingAsTheOutputFillsIsCut) {
    // A stored block of five bytes, cut after the three that fill the output: its trailer is
    // missing whatever the room, so asking for more would be in vain.
    const Bytes cut = {0x78, 0x01, 1, 5, 0, 0xFA, 0xFF, 'h', 'e', 'l'};
    EXPECT_EQ(uncompress(cut, 3).result, Result::dataError);
    EXPECT_EQ(uncompress(cut, 5).result, Result::dataError);
    EXPECT_EQ(uncompress(support::join({cut, {'l', 'o'}}), 3).result, Result::bufferError);
}

TEST(InflateCore, ResumesInOneBufferAndChecksItsParameters) {
    const Bytes text = support::compressibleBytes(70000, 2);
    const Bytes stream = support::deflateAtOnce(text, deflateFlagsForLevel(2));
    constexpr unsigned kFlags =
        inflateFlagZlibHeader | inflateFlagWholeOutput | inflateFlagMoreInput;
    Bytes output(text.size());
    inflate_decompressor core;
    EXPECT_EQ(core.inflate_decompress(stream, output, 0, 0).status, InflateStatus::badParameter);
    EXPECT_EQ(core.inflate_decompress(stream, output, output.size() + 1, kFlags).status,
              InflateStatus::badParameter);

    std::span<const uint8_t> input = stream;
    InflateProgress progress{InflateStatus::needsMoreInput};
    for (size_t position = 0; progress.status > InflateStatus::done;) {
        const size_t end = std::min(position + 401, output.size());
        progress = core.inflate_decompress(input.first(std::min<size_t>(input.size(), 53)),
                                           std::span(output).first(end), position, kFlags);
        input = input.subspan(progress.consumed);
        position += progress.produced;
    }
    EXPECT_EQ(progress.status, InflateStatus::done);
    EXPECT_EQ(output, text);
}

// The counter that the test above relies on: a calloc whose size overflows is noted as too large
// for any heap, not as the wrapped product.
TEST(AllocationSizes, NoteACallocWhoseSizeOverflowsAsTheLargest) {
    volatile size_t count = SIZE_MAX / 2 + 2;
    const support::AllocationSizes sizes;
    void* block = std::calloc(count, 2);
    EXPECT_EQ(block, nullptr);
    std::free(block);
    ASSERT_EQ(sizes.sizes().size(), 1U);
    EXPECT_EQ(sizes.sizes()[0], SIZE_MAX);
}

TEST(Inflate, FailsCleanlyWhereverTheHeapRefuses) {
    const size_t allocations = support::refuseEachAllocation([](const auto& refusal) {
        const UncompressOutcome outcome = uncompress(kAbc, 12);
        EXPECT_EQ(outcome.result, refusal.hasStruck() ? Result::outOfMemory : Result::ok);
        EXPECT_EQ(outcome.produced, refusal.hasStruck() ? 0U : 12U);
    });
    EXPECT_EQ(allocations, 1U) << "the state";

    flate_stream stream;
    const support::RefusedAllocation refusal(0);
    EXPECT_EQ(stream.open(kRawStream), Result::outOfMemory);
    EXPECT_EQ(flate_inflate(stream, Flush::finish), Result::streamError);
}

TEST(InflateStream, KeepsToTheRulesOfFlushing) {
    flate_stream stream;
    EXPECT_EQ(flate_inflate(stream, Flush::none), Result::streamError);
    EXPECT_EQ(stream.open(14), Result::parameterError);
    ASSERT_EQ(stream.open(kZlibStream), Result::ok);
    EXPECT_EQ(flate_inflate(stream, Flush::full), Result::streamError);
    EXPECT_EQ(flate_inflate(stream, Flush::none), Result::bufferError) << "no input";

    Bytes output(12);
    stream.input = kAbc;
    stream.output = std::span(output).first(5);
    EXPECT_EQ(flate_inflate(stream, Flush::finish), Result::bufferError);
    EXPECT_EQ(flate_inflate(stream, Flush::sync), Result::streamError);
    stream.output = std::span(output).subspan(5);
    EXPECT_EQ(flate_inflate(stream, Flush::finish), Result::streamEnd);
    EXPECT_EQ(output, bytesOf("abcabcabcabc"));
    EXPECT_EQ(stream.adler32, 0x1DE00499U);

    // Finishing on the first call gets one chance only.
    ASSERT_EQ(stream.open(kZlibStream), Result::ok);
    stream.input = kAbc;
    stream.output = std::span(output).first(5);
    EXPECT_EQ(flate_inflate(stream, Flush::finish), Result::bufferError);
    stream.output = output;
    EXPECT_EQ(flate_inflate(stream, Flush::finish), Result::dataError);
}

TEST(Adler32, FollowsItsDefinitionInOneCallOrSeveral) {
    for (const Bytes& bytes : {Bytes(20001, 0xFF), support::randomBytes(12345, 3)}) {
        uint32_t low = 1;
        uint32_t high = 0;
        for (const uint8_t byte : bytes) {
            low = (low + byte) % 65521;
            high = (high + low) % 65521;
        }
        const std::span all(bytes);
        EXPECT_EQ(flate_adler32(1, all), high << 16 | low);
        EXPECT_EQ(flate_adler32(flate_adler32(1, all.first(777)), all.subspan(777)),
                  high << 16 | low);
    }
    EXPECT_EQ(flate_adler32(1234, {}), 1U);
}

}  // namespace
}  // namespace flate
