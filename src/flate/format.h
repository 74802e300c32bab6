#pragma once

// The numbers of the DEFLATE format (RFC 1951) and its zlib wrapper (RFC 1950).

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace flate {

// Both directions move bits through whole words, lowest first.
static_assert(std::endian::native == std::endian::little);

inline constexpr unsigned kWindowBits = 15;
inline constexpr size_t kWindowSize = size_t{1} << kWindowBits;
inline constexpr unsigned kMinMatch = 3;
inline constexpr unsigned kMaxMatch = 258;

enum class BlockType : unsigned { stored, staticCodes, dynamicCodes };

enum class Flush { none, partial, sync, full, finish };

// The zlib header: two bytes that, read as one big-endian number, are a multiple of 31.
inline constexpr unsigned kZlibMethodDeflate = 8;
inline constexpr unsigned kZlibPresetDictionary = 0x20;
inline constexpr unsigned kZlibHeaderDivisor = 31;

inline constexpr unsigned kMaxCodeLength = 15;
inline constexpr unsigned kEndOfBlock = 256;
inline constexpr unsigned kFirstLengthSymbol = 257;
inline constexpr size_t kLiteralAlphabetSize = 288;
inline constexpr size_t kDistanceAlphabetSize = 32;

/// A symbol that stands for `base` plus the number in the bits that follow its code.
struct SymbolRange {
    uint16_t base;
    uint8_t extraBits;
};

/// Adjoining ranges from `first` on: twice `groupSize` of one value, then groups that double.
template <size_t Count>
constexpr std::array<SymbolRange, Count> doublingRanges(unsigned first, size_t groupSize) {
    std::array<SymbolRange, Count> ranges{};
    for (size_t i = 0; i < Count; ++i) {
        ranges[i] = {uint16_t(first), uint8_t(i < groupSize ? 0 : i / groupSize - 1)};
        first += 1U << ranges[i].extraBits;
    }
    return ranges;
}

inline constexpr auto kLengthRanges = [] {
    auto ranges = doublingRanges<29>(kMinMatch, 4);
    ranges.back() = {kMaxMatch, 0};
    return ranges;
}();

inline constexpr auto kDistanceRanges = doublingRanges<30>(1, 2);

inline constexpr auto kStaticLiteralLengths = [] {
    std::array<uint8_t, kLiteralAlphabetSize> lengths{};
    for (size_t symbol = 0; symbol < lengths.size(); ++symbol) {
        lengths[symbol] = symbol < 144 ? 8 : symbol < 256 ? 9 : symbol < 280 ? 7 : 8;
    }
    return lengths;
}();

inline constexpr auto kStaticDistanceLengths = [] {
    std::array<uint8_t, kDistanceAlphabetSize> lengths{};
    lengths.fill(5);
    return lengths;
}();

// A dynamic block sends its code lengths in a third alphabet: 0 to 15, and three kinds of run.

inline constexpr SymbolRange kLiteralCountField = {kFirstLengthSymbol, 5};
inline constexpr SymbolRange kDistanceCountField = {1, 5};
inline constexpr SymbolRange kCodeLengthCountField = {4, 4};

inline constexpr size_t kCodeLengthAlphabetSize = 19;
inline constexpr unsigned kCodeLengthLengthBits = 3;
inline constexpr std::array<uint8_t, kCodeLengthAlphabetSize> kCodeLengthOrder = {
    16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

inline constexpr unsigned kRepeatPrevious = 16;
inline constexpr unsigned kFewZeros = 17;
inline constexpr unsigned kManyZeros = 18;

/// The run lengths that one of the three symbols above can stand for.
constexpr SymbolRange runRange(unsigned symbol) {
    constexpr std::array<SymbolRange, 3> kRanges = {{{3, 2}, {3, 3}, {11, 7}}};
    return kRanges[symbol - kRepeatPrevious];
}

/// The low `length` bits (at most 16) in the opposite order: Huffman codes alone are sent
/// highest bit first.
constexpr unsigned reverseBits(unsigned bits, unsigned length) {
    bits = (bits & 0x5555) << 1 | (bits >> 1 & 0x5555);
    bits = (bits & 0x3333) << 2 | (bits >> 2 & 0x3333);
    bits = (bits & 0x0F0F) << 4 | (bits >> 4 & 0x0F0F);
    bits = (bits & 0x00FF) << 8 | (bits >> 8 & 0x00FF);
    return bits >> (16 - length);
}

}  // namespace flate
