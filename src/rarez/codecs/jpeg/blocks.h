#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace rarez::jpeg {

/// An 8x8 block of samples or coefficients, row after row.
inline constexpr int kBlockSide = 8;
inline constexpr int kBlockSize = kBlockSide * kBlockSide;

/// The natural position of each zig-zag position.
inline constexpr std::array<uint8_t, kBlockSize> kZigZag = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

/// How far the non-zero coefficients of a block can reach when only its first n zig-zag positions
/// hold any: the leading columns of each row, and the leading rows.
struct BlockExtent {
    std::array<uint8_t, kBlockSide> columns{};
    uint8_t rows = 0;
    uint8_t widest = 0;  ///< the most columns of any row
};

/// Indexed by n - 1, for n from 1 to 64.
inline constexpr std::array<BlockExtent, kBlockSize> kBlockExtents = [] {
    std::array<BlockExtent, kBlockSize> extents{};
    BlockExtent extent;
    for (int n = 0; n < kBlockSize; ++n) {
        const int row = kZigZag[n] / kBlockSide;
        const int column = kZigZag[n] % kBlockSide;
        extent.columns[row] = std::max(extent.columns[row], uint8_t(column + 1));
        extent.rows = std::max(extent.rows, uint8_t(row + 1));
        extent.widest = std::max(extent.widest, uint8_t(column + 1));
        extents[n] = extent;
    }
    return extents;
}();

/// T.81's EXTEND: the `size` raw bits of a coefficient, as the signed value they code.
constexpr int extend(uint32_t bits, int size) {
    return size == 0 || bits >= 1U << (size - 1) ? int(bits) : int(bits) + 1 - (1 << size);
}

}  // namespace rarez::jpeg
