#include "support/plain_idct.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace support {
namespace {

uint8_t toSample(double value) {
    return uint8_t(std::clamp(std::round(value), 0.0, 255.0));
}

}  // namespace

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
