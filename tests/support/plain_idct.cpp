#include "support/plain_idct.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace support {
namespace {

uint8_t toSample(double value) {
    return uint8_t(std::clamp(std::round(value), 0.0, 255.0));
}

/// The 8-point transform of x, scaled by 2^13 (and by 8 against T.81's normalisation).
std::array<int64_t, 8> integerTransform(const std::array<int64_t, 8>& x) {
    const int64_t z = 4433 * (x[2] + x[6]);
    const int64_t p = z + 6270 * x[2];
    const int64_t q = z - 15137 * x[6];
    const std::array<int64_t, 4> even = {8192 * (x[0] + x[4]) + p, 8192 * (x[0] - x[4]) + q,
                                         8192 * (x[0] - x[4]) - q, 8192 * (x[0] + x[4]) - p};
    const int64_t w = 9633 * (x[1] + x[3] + x[5] + x[7]);
    const int64_t a = -7373 * (x[1] + x[7]);
    const int64_t b = -20995 * (x[3] + x[5]);
    const int64_t c = w - 16069 * (x[3] + x[7]);
    const int64_t d = w - 3196 * (x[1] + x[5]);
    const std::array<int64_t, 4> odd = {12299 * x[1] + a + d, 25172 * x[3] + b + c,
                                        16819 * x[5] + b + d, 2446 * x[7] + a + c};
    std::array<int64_t, 8> result{};
    for (int i = 0; i < 4; ++i) {
        result[i] = even[i] + odd[i];
        result[7 - i] = even[i] - odd[i];
    }
    return result;
}

/// (v + 512) >> 10, rounding half up.
int64_t descaleSplit(int64_t v) {
    return (v + 512) >> 10;
}

/// The spectra of the two halves of a direction: even (x0, U, x4, V) and odd (W, x2, X, x6).
struct Halves {
    std::array<int64_t, 4> even;
    std::array<int64_t, 4> odd;
};

Halves splitInHalves(const std::array<int64_t, 8>& x) {
    const int64_t u = descaleSplit(426 * x[1] + 810 * x[3] - 360 * x[5] + 284 * x[7]);
    const int64_t v = descaleSplit(23 * x[1] - 99 * x[3] + 502 * x[5] + 887 * x[7]);
    const int64_t w = descaleSplit(928 * x[1] - 325 * x[3] + 218 * x[5] - 184 * x[7]);
    const int64_t z = descaleSplit(-75 * x[1] + 526 * x[3] + 787 * x[5] - 383 * x[7]);
    return {{x[0], u, x[4], v}, {w, x[2], z, x[6]}};
}

}  // namespace

std::array<uint8_t, 64> plainIntegerSamples(const CoefficientBlock& coefficients) {
    std::array<std::array<int64_t, 8>, 8> rows{};  // [row][column], after the row pass
    for (int r = 0; r < 8; ++r) {
        std::array<int64_t, 8> x{};
        for (int c = 0; c < 8; ++c) x[c] = coefficients[r * 8 + c];
        const std::array<int64_t, 8> result = integerTransform(x);
        for (int c = 0; c < 8; ++c) rows[r][c] = (result[c] + 1024) >> 11;
    }
    std::array<uint8_t, 64> samples{};
    for (int c = 0; c < 8; ++c) {
        std::array<int64_t, 8> x{};
        for (int r = 0; r < 8; ++r) x[r] = rows[r][c];
        const std::array<int64_t, 8> result = integerTransform(x);
        for (int r = 0; r < 8; ++r) {
            const int64_t sample = (result[r] + 131072 + 128 * 262144) >> 18;
            samples[r * 8 + c] = uint8_t(std::clamp<int64_t>(sample, 0, 255));
        }
    }
    return samples;
}

std::array<uint8_t, 256> plainIntegerUpsampledSamples(const CoefficientBlock& coefficients) {
    // Across each row: the spectra of the row's left and right halves, [frequency][row].
    std::array<std::array<int64_t, 8>, 4> evenAcross{};
    std::array<std::array<int64_t, 8>, 4> oddAcross{};
    for (int r = 0; r < 8; ++r) {
        std::array<int64_t, 8> x{};
        for (int c = 0; c < 8; ++c) x[c] = coefficients[r * 8 + c];
        const Halves halves = splitInHalves(x);
        for (int h = 0; h < 4; ++h) {
            evenAcross[h][r] = halves.even[h];
            oddAcross[h][r] = halves.odd[h];
        }
    }
    // Down each column of those: P = even down even across, Q = odd down even across,
    // R = even down odd across, S = odd down odd across; [horizontal][vertical].
    std::array<std::array<int64_t, 4>, 4> p{};
    std::array<std::array<int64_t, 4>, 4> q{};
    std::array<std::array<int64_t, 4>, 4> r{};
    std::array<std::array<int64_t, 4>, 4> s{};
    for (int h = 0; h < 4; ++h) {
        const Halves fromEven = splitInHalves(evenAcross[h]);
        const Halves fromOdd = splitInHalves(oddAcross[h]);
        p[h] = fromEven.even;
        q[h] = fromEven.odd;
        r[h] = fromOdd.even;
        s[h] = fromOdd.odd;
    }
    std::array<uint8_t, 256> samples{};
    for (int quadrant = 0; quadrant < 4; ++quadrant) {
        const bool isBottom = quadrant >= 2;
        const bool isRight = quadrant % 2 == 1;
        CoefficientBlock quarter{};
        for (int h = 0; h < 4; ++h) {
            for (int v = 0; v < 4; ++v) {
                const int64_t top = isBottom ? p[h][v] - q[h][v] : p[h][v] + q[h][v];
                const int64_t side = isBottom ? r[h][v] - s[h][v] : r[h][v] + s[h][v];
                quarter[v * 8 + h] = int16_t(isRight ? top - side : top + side);
            }
        }
        const std::array<uint8_t, 64> block = plainIntegerSamples(quarter);
        std::copy(block.begin(), block.end(), samples.begin() + quadrant * 64);
    }
    return samples;
}

double plainInverseDct(const CoefficientBlock& coefficients, double x, double y) {
    // s(x, y) = 1/4 sum over u, v of C(u) C(v) S(v, u) cos((2x + 1) u pi / 16) cos((2y + 1) v pi /
    // 16)
    const auto weight = [](int frequency) {
        return frequency == 0 ? std::numbers::sqrt2 / 2 : 1.0;
    };
    double sum = 0;
    for (int v = 0; v < 8; ++v) {
        for (int u = 0; u < 8; ++u) {
            sum += weight(u) * weight(v) * coefficients[v * 8 + u] *
                   std::cos((2 * x + 1) * u * std::numbers::pi / 16) *
                   std::cos((2 * y + 1) * v * std::numbers::pi / 16);
        }
    }
    return sum / 4 + 128;
}

std::array<uint8_t, 64> plainSamples(const CoefficientBlock& coefficients) {
    std::array<uint8_t, 64> samples{};
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x)
            samples[y * 8 + x] = toSample(plainInverseDct(coefficients, x, y));
    }
    return samples;
}

std::array<uint8_t, 256> plainUpsampledSamples(const CoefficientBlock& coefficients) {
    // The centre of small pixel i lies at (i + 0.5) / 2 in large pixels, that is at x = i / 2 -
    // 0.25 in the formula's coordinates, where pixel x is centred on x + 0.5.
    std::array<uint8_t, 256> samples{};
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            samples[y * 16 + x] =
                toSample(plainInverseDct(coefficients, x / 2.0 - 0.25, y / 2.0 - 0.25));
        }
    }
    return samples;
}

}  // namespace support
