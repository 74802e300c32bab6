#pragma once

// The inverse DCT of T.81 A.3.3 as the formula stands, in double precision: the yardstick for the
// integer transforms of the JPEG decoder.

#include <array>
#include <cstdint>

namespace support {

/// 64 coefficients in natural order.
using CoefficientBlock = std::array<int16_t, 64>;

/// Sample (x, y) of the 8x8 block, level-shifted by 128 but neither rounded nor clamped.
double plainInverseDct(const CoefficientBlock& coefficients, double x, double y);

/// The 8x8 samples, rounded and clamped to 0..255.
std::array<uint8_t, 64> plainSamples(const CoefficientBlock& coefficients);

/// The 16x16 samples of the block's area at twice the resolution: the same cosines evaluated at
/// the centres of the smaller pixels. Row after row, rounded and clamped.
std::array<uint8_t, 256> plainUpsampledSamples(const CoefficientBlock& coefficients);

}  // namespace support
