#include "rarez/codecs/jpeg/idct.h"

#include <algorithm>
#include <array>

#include "rarez/arithmetic.h"
#include "rarez/codecs/jpeg/blocks.h"
#include "ravok/cpu/simd.h"

namespace rarez::jpeg {
namespace {

using ravok::simd::I16x8;
using ravok::simd::I32x4;
using ravok::simd::multiplyAddPairs;
using ravok::simd::shuffle;
using ravok::simd::U32x4;
using ravok::simd::U64x2;
using ravok::simd::U8x16;

// The transform's constants are scaled by 2^13. The rows keep 2 bits of precision for the columns.
constexpr int kConstantBits = 13;
constexpr int kPassBits = 2;
constexpr int kRowShift = kConstantBits - kPassBits;
constexpr int kColumnShift = kConstantBits + kPassBits + 3;
constexpr int32_t kRowRounding = 1 << (kRowShift - 1);
constexpr int32_t kColumnRounding = (1 << (kColumnShift - 1)) + (128 << kColumnShift);

/// Eight lines of a block, one to a lane, at one position each.
using Lines = std::array<I16x8, 8>;

/// Four lanes of 32-bit results, for lines 0-3 and 4-7. Their sums wrap modulo 2^32: where the
/// exact results fit in 32 bits, as they do for any coefficients that an encoder makes, so do the
/// wrapped ones, whatever the intermediate sums did.
struct Wide {
    U32x4 low;
    U32x4 high;
};

Wide operator+(const Wide& a, const Wide& b) {
    return {a.low + b.low, a.high + b.high};
}

Wide operator-(const Wide& a, const Wide& b) {
    return {a.low - b.low, a.high - b.high};
}

/// a * ca + b * cb in each lane, exactly.
Wide weigh(I16x8 a, I16x8 b, int16_t ca, int16_t cb) {
    const I16x8 weights = {ca, cb, ca, cb, ca, cb, ca, cb};
    return {U32x4(multiplyAddPairs(shuffle<0, 8, 1, 9, 2, 10, 3, 11>(a, b), weights)),
            U32x4(multiplyAddPairs(shuffle<4, 12, 5, 13, 6, 14, 7, 15>(a, b), weights))};
}

/// (value + rounding) >> shift, saturated to 16 bits.
I16x8 descale(const Wide& value, int32_t rounding, int shift) {
    const auto shifted = [&](U32x4 v) { return I32x4(v + uint32_t(rounding)) >> shift; };
    return ravok::simd::narrow(shifted(value.low), shifted(value.high));
}

/// The 8-point inverse transform of eight lines at once, scaled by 2^13 (and by 8 against
/// T.81's normalisation). Even part: E0..E3 from x0, x2, x4, x6; odd part: O0..O3 from x1, x3,
/// x5, x7; result i is Ei + Oi and result 7 - i is Ei - Oi. The factorisation's products are
/// gathered into one weight per input and output, so that each pair of products is one
/// multiply-add of 16-bit values into an exact 32-bit sum.
///
/// With `kFirstHalfOnly`, inputs 4 to 7 are zero and their terms are left out.
template <bool kFirstHalfOnly>
[[gnu::always_inline]] inline std::array<Wide, 8> transform(const Lines& x) {
    // p = 4433 (x2 + x6) + 6270 x2, q = 4433 (x2 + x6) - 15137 x6.
    const Wide p = weigh(x[2], x[6], 10703, 4433);
    const Wide q = weigh(x[2], x[6], 4433, -10704);
    const Wide sum = weigh(x[0], x[4], 8192, 8192);
    const Wide difference = weigh(x[0], x[4], 8192, -8192);
    const Wide e0 = sum + p;
    const Wide e1 = difference + q;
    const Wide e2 = difference - q;
    const Wide e3 = sum - p;

    // From w = 9633 (x1 + x3 + x5 + x7), a = -7373 (x1 + x7), b = -20995 (x3 + x5),
    // c = w - 16069 (x3 + x7) and d = w - 3196 (x1 + x5): O0 = 12299 x1 + a + d,
    // O1 = 25172 x3 + b + c, O2 = 16819 x5 + b + d, O3 = 2446 x7 + a + c.
    Wide o0 = weigh(x[1], x[3], 11363, 9633);
    Wide o1 = weigh(x[1], x[3], 9633, -2259);
    Wide o2 = weigh(x[1], x[3], 6437, -11362);
    Wide o3 = weigh(x[1], x[3], 2260, -6436);
    if constexpr (!kFirstHalfOnly) {
        o0 = o0 + weigh(x[5], x[7], 6437, 2260);
        o1 = o1 + weigh(x[5], x[7], -11362, -6436);
        o2 = o2 + weigh(x[5], x[7], 2261, 9633);
        o3 = o3 + weigh(x[5], x[7], 9633, -11363);
    }
    return {e0 + o0, e1 + o1, e2 + o2, e3 + o3, e3 - o3, e2 - o2, e1 - o1, e0 - o0};
}

/// Turns eight vectors of eight lanes into eight vectors of the lanes at each position.
[[gnu::always_inline]] inline void transpose(Lines& v) {
    std::array<I32x4, 8> pairs;
    for (int i = 0; i < 8; i += 2) {
        pairs[i] = I32x4(shuffle<0, 8, 1, 9, 2, 10, 3, 11>(v[i], v[i + 1]));
        pairs[i + 1] = I32x4(shuffle<4, 12, 5, 13, 6, 14, 7, 15>(v[i], v[i + 1]));
    }
    std::array<U64x2, 8> quads;
    for (int i = 0; i < 8; i += 4) {
        for (int j = 0; j < 2; ++j) {
            quads[i + j] = U64x2(shuffle<0, 4, 1, 5>(pairs[i + j], pairs[i + j + 2]));
            quads[i + j + 2] = U64x2(shuffle<2, 6, 3, 7>(pairs[i + j], pairs[i + j + 2]));
        }
    }
    // quads[0..3] hold positions (0 1), (4 5), (2 3), (6 7) of lines 0-3; quads[4..7] of 4-7.
    constexpr std::array<int, 4> kOrder = {0, 2, 1, 3};
    for (int i = 0; i < 4; ++i) {
        v[2 * i] = I16x8(shuffle<0, 2>(quads[kOrder[i]], quads[4 + kOrder[i]]));
        v[2 * i + 1] = I16x8(shuffle<1, 3>(quads[kOrder[i]], quads[4 + kOrder[i]]));
    }
}

/// The column pass: down each column of the row pass's results (one vector per row, over the
/// columns), descaled, clamped and stored as 8 rows of 8 samples. `kShort`: rows 4 to 7 are zero.
template <bool kShort>
[[gnu::always_inline]] inline void Col(const Lines& rows, uint8_t* samples) {
    const std::array<Wide, 8> vertical = transform<kShort>(rows);
    for (int r = 0; r < kBlockSide; ++r) {
        const I16x8 words = descale(vertical[r], kColumnRounding, kColumnShift);
        ravok::simd::store64(samples + r * kBlockSide, ravok::simd::narrow(words, words));
    }
}

/// Both passes: along each row, then down each column. `kNarrow`: no row has anything beyond its
/// fourth column; `kShort`: nothing lies below the fourth row. Neither changes the result.
///
/// Between the passes the values are kept in 16 bits, which holds whatever coefficients an
/// encoder makes of 8-bit samples; others saturate there, and give other samples, but never
/// undefined arithmetic.
template <bool kNarrow, bool kShort>
void transformBlock(const int16_t* coefficients, uint8_t* samples) {
    Lines rows{};
    for (int r = 0; r < (kShort ? 4 : kBlockSide); ++r) {
        rows[r] = ravok::simd::load<I16x8>(coefficients + r * kBlockSide);
    }
    transpose(rows);  // now one vector per column, over the rows
    const std::array<Wide, 8> horizontal = transform<kNarrow>(rows);
    Lines columns;
    for (int i = 0; i < kBlockSide; ++i)
        columns[i] = descale(horizontal[i], kRowRounding, kRowShift);
    transpose(columns);  // one vector per row, over the columns
    Col<kShort>(columns, samples);
}

/// The top left 4x4 coefficients of a block, which hold all that is not zero. The row pass works
/// on the four rows alone; the result is the full transform's.
void idct_4x4(const int16_t* coefficients, uint8_t* samples) {
    const auto row = [&](int r) {
        return ravok::simd::load64<I16x8>(coefficients + r * kBlockSide);
    };
    // Columns 0-3 of rows 0-3, each as four lanes: column 0 and 1 in `first`, 2 and 3 in `second`.
    const I16x8 rows01 = shuffle<0, 8, 1, 9, 2, 10, 3, 11>(row(0), row(1));
    const I16x8 rows23 = shuffle<0, 8, 1, 9, 2, 10, 3, 11>(row(2), row(3));
    const I16x8 first = I16x8(shuffle<0, 4, 1, 5>(I32x4(rows01), I32x4(rows23)));
    const I16x8 second = I16x8(shuffle<2, 6, 3, 7>(I32x4(rows01), I32x4(rows23)));
    Lines x{};
    x[0] = first;
    x[1] = shuffle<4, 5, 6, 7, 0, 1, 2, 3>(first);
    x[2] = second;
    x[3] = shuffle<4, 5, 6, 7, 0, 1, 2, 3>(second);
    // Lanes 0-3 of each result are rows 0-3 of one column; lanes 4-7 are not used.
    const std::array<Wide, 8> horizontal = transform<true>(x);
    std::array<I32x4, 8> byColumn;
    for (int i = 0; i < kBlockSide; ++i) {
        byColumn[i] = I32x4(horizontal[i].low + uint32_t(kRowRounding)) >> kRowShift;
    }
    ravok::simd::transpose(byColumn[0], byColumn[1], byColumn[2], byColumn[3]);
    ravok::simd::transpose(byColumn[4], byColumn[5], byColumn[6], byColumn[7]);
    Lines columns{};
    for (int r = 0; r < 4; ++r) columns[r] = ravok::simd::narrow(byColumn[r], byColumn[4 + r]);
    Col<true>(columns, samples);
}

// DCT-domain upsampling. A 16-point inverse transform of a spectrum that holds only the lowest 8
// frequencies splits into two 8-point halves, left = even + odd and right = even - odd, whose
// spectra (4 frequencies each suffice) are fixed combinations of the 8 coefficients. The weights
// are scaled by 2^10.
namespace DCT_Upsample {

constexpr int kSplitBits = 10;

constexpr int32_t descaleSplit(int32_t value) {
    return (value + (1 << (kSplitBits - 1))) >> kSplitBits;
}

struct Halves {
    std::array<int32_t, 4> even;
    std::array<int32_t, 4> odd;
};

/// `x` holds the 8 coefficients of one direction. Even half (x0, U, x4, V), odd half
/// (W, x2, X, x6), where U, V, W and X weigh the odd coefficients.
template <class T>
Halves split(const T* x) {
    const int32_t x1 = x[1];
    const int32_t x3 = x[3];
    const int32_t x5 = x[5];
    const int32_t x7 = x[7];
    const int32_t u = descaleSplit(426 * x1 + 810 * x3 - 360 * x5 + 284 * x7);
    const int32_t v = descaleSplit(23 * x1 - 99 * x3 + 502 * x5 + 887 * x7);
    const int32_t w = descaleSplit(928 * x1 - 325 * x3 + 218 * x5 - 184 * x7);
    const int32_t z = descaleSplit(-75 * x1 + 526 * x3 + 787 * x5 - 383 * x7);
    return {{int32_t{x[0]}, u, int32_t{x[4]}, v}, {w, int32_t{x[2]}, z, int32_t{x[6]}}};
}

using Matrix44 = std::array<std::array<int32_t, 4>, 4>;  ///< [horizontal][vertical]

/// The halves of each row of a block: one frequency of the even or of the odd half for each
/// entry, down the rows. [horizontal][row]
using Across = std::array<std::array<int32_t, kBlockSide>, 4>;

/// Splits each column of `across` into its even half down and its odd half down.
void splitDown(const Across& across, Matrix44& even, Matrix44& odd) {
    for (int h = 0; h < 4; ++h) {
        const Halves halves = split(across[h].data());
        even[h] = halves.even;
        odd[h] = halves.odd;
    }
}

/// P, even down the even halves across, and Q, odd down them.
struct P_Q {
    static void calc(Matrix44& p, Matrix44& q, const Across& evenAcross) {
        splitDown(evenAcross, p, q);
    }
};

/// R, even down the odd halves across, and S, odd down them.
struct R_S {
    static void calc(Matrix44& r, Matrix44& s, const Across& oddAcross) {
        splitDown(oddAcross, r, s);
    }
};

}  // namespace DCT_Upsample

}  // namespace

void idct(const int16_t* coefficients, int zigzagCount, uint8_t* samples) {
    if (zigzagCount <= 1) {
        // (x0 / 8 rounded) + 128, which is what both passes give for a lone DC coefficient.
        std::fill_n(samples, kBlockSize, clampByte(((coefficients[0] + 4) >> 3) + 128));
        return;
    }
    const BlockExtent& extent = kBlockExtents[zigzagCount - 1];
    const bool isNarrow = extent.widest <= 4;
    const bool isShort = extent.rows <= 4;
    if (isNarrow && isShort) {
        idct_4x4(coefficients, samples);
    } else if (isNarrow) {
        transformBlock<true, false>(coefficients, samples);
    } else if (isShort) {
        transformBlock<false, true>(coefficients, samples);
    } else {
        transformBlock<false, false>(coefficients, samples);
    }
}

void upsampleTransform(const int16_t* coefficients, int zigzagCount, uint8_t* samples) {
    using namespace DCT_Upsample;
    if (zigzagCount <= 1) {
        // Each quarter gets the DC term alone, which fills it.
        std::fill_n(samples, 4 * kBlockSize, clampByte(((coefficients[0] + 4) >> 3) + 128));
        return;
    }
    const int rows = kBlockExtents[zigzagCount - 1].rows;

    // Across each row, then down each column of the results.
    Across evenAcross{};
    Across oddAcross{};
    for (int r = 0; r < rows; ++r) {
        const Halves halves = split(coefficients + r * kBlockSide);
        for (int h = 0; h < 4; ++h) {
            evenAcross[h][r] = halves.even[h];
            oddAcross[h][r] = halves.odd[h];
        }
    }
    Matrix44 p{};
    Matrix44 q{};
    Matrix44 r{};
    Matrix44 s{};
    P_Q::calc(p, q, evenAcross);
    R_S::calc(r, s, oddAcross);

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
        idct_4x4(block.data(), samples + quadrant * kBlockSize);
    }
}

}  // namespace rarez::jpeg
