#include "rarez/codecs/jpeg/idct.h"

#include <algorithm>
#include <array>

#include "ravok/cpu/simd.h"
#include "rarez/codecs/jpeg/blocks.h"

namespace rarez::jpeg {
namespace {

using ravok::simd::I16x8;
using ravok::simd::I32x4;
using ravok::simd::U32x4;
using ravok::simd::U8x16;

// The transform's constants are scaled by 2^13. The rows keep 2 bits of precision for the columns.
constexpr int kConstantBits = 13;
constexpr int kPassBits = 2;
constexpr int kRowShift = kConstantBits - kPassBits;
constexpr int kColumnShift = kConstantBits + kPassBits + 3;
constexpr int32_t kRowRounding = 1 << (kRowShift - 1);
constexpr int32_t kColumnRounding = (1 << (kColumnShift - 1)) + (128 << kColumnShift);

/// A constant of the transform, for arithmetic that wraps.
constexpr uint32_t k(int value) {
    return uint32_t(value);
}

/// Eight vectors, each holding one of the transform's 8 inputs or outputs for four lines.
using Eight = std::array<U32x4, 8>;

/// The 8-point inverse transform, scaled by 2^13 (and by 8 against T.81's normalisation), on four
/// lines at once. Even part: E0..E3 from x0, x2, x4, x6; odd part: O0..O3 from x1, x3, x5, x7;
/// result i is Ei + Oi and result 7 - i is Ei - Oi.
///
/// The arithmetic wraps modulo 2^32. Where the exact results fit in 32 bits, which they do for any
/// coefficients that an encoder can make of 8-bit samples, so do the wrapped ones, whatever the
/// intermediate sums did; other coefficients give other samples, but never undefined arithmetic.
[[gnu::always_inline]] inline Eight transform(const Eight& x) {
    const U32x4 z = k(4433) * (x[2] + x[6]);
    const U32x4 p = z + k(6270) * x[2];
    const U32x4 q = z - k(15137) * x[6];
    const U32x4 sum = k(8192) * (x[0] + x[4]);
    const U32x4 difference = k(8192) * (x[0] - x[4]);
    const U32x4 e0 = sum + p;
    const U32x4 e1 = difference + q;
    const U32x4 e2 = difference - q;
    const U32x4 e3 = sum - p;

    const U32x4 w = k(9633) * (x[1] + x[3] + x[5] + x[7]);
    const U32x4 a = k(-7373) * (x[1] + x[7]);
    const U32x4 b = k(-20995) * (x[3] + x[5]);
    const U32x4 d = w - k(16069) * (x[3] + x[7]);
    const U32x4 f = w - k(3196) * (x[1] + x[5]);
    const U32x4 o0 = k(12299) * x[1] + a + f;
    const U32x4 o1 = k(25172) * x[3] + b + d;
    const U32x4 o2 = k(16819) * x[5] + b + f;
    const U32x4 o3 = k(2446) * x[7] + a + d;
    return {e0 + o0, e1 + o1, e2 + o2, e3 + o3, e3 - o3, e2 - o2, e1 - o1, e0 - o0};
}

I32x4 descale(U32x4 value, int32_t rounding, int shift) {
    return I32x4(value + uint32_t(rounding)) >> shift;
}

/// Lanes 0 to 3, or 4 to 7, of eight 16-bit values, sign-extended.
template <int kFirst>
U32x4 widen(I16x8 v) {
    const auto doubled =
        ravok::simd::shuffle<kFirst, kFirst, kFirst + 1, kFirst + 1, kFirst + 2, kFirst + 2,
                             kFirst + 3, kFirst + 3>(v);
    return U32x4(I32x4(doubled) >> 16);
}

/// Turns lines of the block into vectors that each hold one position of four lines: from `rows`
/// (two vectors per line, of positions 0-3 and 4-7) the lines `first` to `first` + 3. With
/// `kFirstHalfOnly`, positions 4 to 7 are known to be zero, and the transform gets constants.
template <bool kFirstHalfOnly>
[[gnu::always_inline]] inline Eight gatherLines(const std::array<U32x4, 16>& rows, int first) {
    Eight x{};
    for (int half = 0; half < (kFirstHalfOnly ? 1 : 2); ++half) {
        U32x4 line0 = rows[2 * first + half];
        U32x4 line1 = rows[2 * first + 2 + half];
        U32x4 line2 = rows[2 * first + 4 + half];
        U32x4 line3 = rows[2 * first + 6 + half];
        ravok::simd::transpose(line0, line1, line2, line3);
        x[4 * half] = line0;
        x[4 * half + 1] = line1;
        x[4 * half + 2] = line2;
        x[4 * half + 3] = line3;
    }
    return x;
}

/// Both passes: along each row, then down each column. `kNarrow`: no row has anything beyond its
/// fourth column; `kShort`: nothing lies below the fourth row. Either saves a quarter of the work
/// or more, and neither changes the result.
template <bool kNarrow, bool kShort>
void transformBlock(const int16_t* coefficients, uint8_t* samples) {
    constexpr int kRows = kShort ? 4 : kBlockSide;
    std::array<U32x4, 16> lines;  // two vectors per row; those of rows that kShort drops unread
    for (int r = 0; r < kRows; ++r) {
        const auto row = ravok::simd::load<I16x8>(coefficients + r * kBlockSide);
        lines[2 * r] = widen<0>(row);
        lines[2 * r + 1] = widen<4>(row);
    }
    // After the row pass, two vectors per column, each of four rows.
    std::array<U32x4, 16> columns;
    for (int first = 0; first < kRows; first += 4) {
        const Eight y = transform(gatherLines<kNarrow>(lines, first));
        for (int i = 0; i < kBlockSide; ++i) {
            columns[2 * i + first / 4] = U32x4(descale(y[i], kRowRounding, kRowShift));
        }
    }
    std::array<I32x4, 16> results;  // two vectors per row of samples
    for (int first = 0; first < kBlockSide; first += 4) {
        const Eight y = transform(gatherLines<kShort>(columns, first));
        for (int i = 0; i < kBlockSide; ++i) {
            results[2 * i + first / 4] = descale(y[i], kColumnRounding, kColumnShift);
        }
    }
    for (int r = 0; r < kBlockSide; ++r) {
        const I16x8 words = ravok::simd::narrow(results[2 * r], results[2 * r + 1]);
        ravok::simd::store64(samples + r * kBlockSide, ravok::simd::narrow(words, words));
    }
}

uint8_t clampSample(int value) {
    return uint8_t(std::clamp(value, 0, int{UINT8_MAX}));
}

// DCT-domain upsampling. A 16-point inverse transform of a spectrum that holds only the lowest 8
// frequencies splits into two 8-point halves, left = even + odd and right = even - odd, whose
// spectra (4 frequencies each suffice) are fixed combinations of the 8 coefficients. The weights
// are scaled by 2^10.
constexpr int kSplitBits = 10;

constexpr int32_t descale(int32_t value) {
    return (value + (1 << (kSplitBits - 1))) >> kSplitBits;
}

struct Halves {
    std::array<int32_t, 4> even;
    std::array<int32_t, 4> odd;
};

/// `x` holds 8 coefficients along one direction, `stride` apart.
template <class T>
Halves split(const T* x, int stride) {
    const int32_t x1 = x[1 * stride];
    const int32_t x3 = x[3 * stride];
    const int32_t x5 = x[5 * stride];
    const int32_t x7 = x[7 * stride];
    const int32_t u = descale(426 * x1 + 810 * x3 - 360 * x5 + 284 * x7);
    const int32_t v = descale(23 * x1 - 99 * x3 + 502 * x5 + 887 * x7);
    const int32_t w = descale(928 * x1 - 325 * x3 + 218 * x5 - 184 * x7);
    const int32_t z = descale(-75 * x1 + 526 * x3 + 787 * x5 - 383 * x7);
    return {{int32_t{x[0]}, u, int32_t{x[4 * stride]}, v},
            {w, int32_t{x[2 * stride]}, z, int32_t{x[6 * stride]}}};
}

using Matrix44 = std::array<std::array<int32_t, 4>, 4>;  ///< [horizontal][vertical]

}  // namespace

void inverseTransform(const int16_t* coefficients, int zigzagCount, uint8_t* samples) {
    if (zigzagCount <= 1) {
        // (x0 / 8 rounded) + 128, which is what both passes give for a lone DC coefficient.
        std::fill_n(samples, kBlockSize, clampSample(((coefficients[0] + 4) >> 3) + 128));
        return;
    }
    const BlockExtent& extent = kBlockExtents[zigzagCount - 1];
    const bool isNarrow = extent.widest <= 4;
    const bool isShort = extent.rows <= 4;
    if (isNarrow && isShort) {
        transformBlock<true, true>(coefficients, samples);
    } else if (isNarrow) {
        transformBlock<true, false>(coefficients, samples);
    } else if (isShort) {
        transformBlock<false, true>(coefficients, samples);
    } else {
        transformBlock<false, false>(coefficients, samples);
    }
}

void upsampleTransform(const int16_t* coefficients, int zigzagCount, uint8_t* samples) {
    const int rows = kBlockExtents[std::max(zigzagCount, 1) - 1].rows;

    // Across each row, then down each column of the results.
    std::array<std::array<int32_t, kBlockSide>, 4> evenAcross{};  // [horizontal][row]
    std::array<std::array<int32_t, kBlockSide>, 4> oddAcross{};
    for (int r = 0; r < rows; ++r) {
        const Halves halves = split(coefficients + r * kBlockSide, 1);
        for (int h = 0; h < 4; ++h) {
            evenAcross[h][r] = halves.even[h];
            oddAcross[h][r] = halves.odd[h];
        }
    }
    Matrix44 p{};  // even down, even across
    Matrix44 q{};  // odd down, even across
    Matrix44 r{};  // even down, odd across
    Matrix44 s{};  // odd down, odd across
    for (int h = 0; h < 4; ++h) {
        const Halves fromEven = split(evenAcross[h].data(), 1);
        const Halves fromOdd = split(oddAcross[h].data(), 1);
        p[h] = fromEven.even;
        q[h] = fromEven.odd;
        r[h] = fromOdd.even;
        s[h] = fromOdd.odd;
    }

    // Top left, top right, bottom left, bottom right: the signs of the odd parts.
    constexpr std::array<std::array<int, 2>, 4> kSigns = {{{1, 1}, {1, -1}, {-1, 1}, {-1, -1}}};
    for (int quadrant = 0; quadrant < 4; ++quadrant) {
        const int down = kSigns[quadrant][0];
        const int across = kSigns[quadrant][1];
        std::array<int16_t, kBlockSize> block{};
        for (int h = 0; h < 4; ++h) {
            for (int v = 0; v < 4; ++v) {
                const int32_t even = p[h][v] + down * q[h][v];
                const int32_t odd = r[h][v] + down * s[h][v];
                block[v * kBlockSide + h] = int16_t(even + across * odd);
            }
        }
        transformBlock<true, true>(block.data(), samples + quadrant * kBlockSize);
    }
}

}  // namespace rarez::jpeg
