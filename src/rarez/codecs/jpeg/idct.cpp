#include "rarez/codecs/jpeg/idct.h"

#include <algorithm>
#include <array>

#include "rarez/codecs/jpeg/blocks.h"

namespace rarez::jpeg {
namespace {

// The transform's constants are scaled by 2^13. The rows keep 2 bits of precision for the columns.
constexpr int kConstantBits = 13;
constexpr int kPassBits = 2;
constexpr int kRowShift = kConstantBits - kPassBits;
constexpr int kColumnShift = kConstantBits + kPassBits + 3;
constexpr int64_t kSampleOffset = int64_t{128} << kColumnShift;

using Eight = std::array<int64_t, 8>;

/// The 8-point inverse transform in exact integers, scaled by 2^13 (and by 8 against T.81's
/// normalisation). Even part: E0..E3 from x0, x2, x4, x6; odd part: O0..O3 from x1, x3, x5, x7;
/// result i is Ei + Oi and result 7 - i is Ei - Oi.
constexpr Eight transform(const Eight& x) {
    const int64_t z = 4433 * (x[2] + x[6]);
    const int64_t p = z + 6270 * x[2];
    const int64_t q = z - 15137 * x[6];
    const int64_t sum = 8192 * (x[0] + x[4]);
    const int64_t difference = 8192 * (x[0] - x[4]);
    const int64_t e0 = sum + p;
    const int64_t e1 = difference + q;
    const int64_t e2 = difference - q;
    const int64_t e3 = sum - p;

    const int64_t w = 9633 * (x[1] + x[3] + x[5] + x[7]);
    const int64_t a = -7373 * (x[1] + x[7]);
    const int64_t b = -20995 * (x[3] + x[5]);
    const int64_t c = w - 16069 * (x[3] + x[7]);
    const int64_t d = w - 3196 * (x[1] + x[5]);
    const int64_t o0 = 12299 * x[1] + a + d;
    const int64_t o1 = 25172 * x[3] + b + c;
    const int64_t o2 = 16819 * x[5] + b + d;
    const int64_t o3 = 2446 * x[7] + a + c;
    return {e0 + o0, e1 + o1, e2 + o2, e3 + o3, e3 - o3, e2 - o2, e1 - o1, e0 - o0};
}

uint8_t clampSample(int64_t value) {
    return uint8_t(std::clamp<int64_t>(value, 0, UINT8_MAX));
}

/// Both passes, over the rows and columns that `extent` says can hold anything.
void transformBlock(const int16_t* coefficients, const BlockExtent& extent, uint8_t* samples) {
    std::array<int32_t, kBlockSize> rows{};
    for (int r = 0; r < extent.rows; ++r) {
        const int16_t* in = coefficients + r * kBlockSide;
        int32_t* out = &rows[r * kBlockSide];
        const int columns = extent.columns[r];
        if (columns == 0) continue;
        if (columns == 1) {
            std::fill_n(out, kBlockSide, int32_t{in[0]} * (1 << kPassBits));
            continue;
        }
        Eight x{};
        std::copy_n(in, columns, x.begin());
        const Eight y = transform(x);
        for (int i = 0; i < kBlockSide; ++i) {
            out[i] = int32_t((y[i] + (1 << (kRowShift - 1))) >> kRowShift);
        }
    }
    for (int column = 0; column < kBlockSide; ++column) {
        Eight x{};
        for (int r = 0; r < extent.rows; ++r) x[r] = rows[r * kBlockSide + column];
        const Eight y = transform(x);
        for (int i = 0; i < kBlockSide; ++i) {
            const int64_t rounded = y[i] + (int64_t{1} << (kColumnShift - 1)) + kSampleOffset;
            samples[i * kBlockSide + column] = clampSample(rounded >> kColumnShift);
        }
    }
}

/// A block whose coefficients lie in its top left 4x4.
constexpr BlockExtent kQuarterExtent = {{4, 4, 4, 4, 0, 0, 0, 0}, 4, 4};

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
    transformBlock(coefficients, kBlockExtents[zigzagCount - 1], samples);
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
        transformBlock(block.data(), kQuarterExtent, samples + quadrant * kBlockSize);
    }
}

}  // namespace rarez::jpeg
