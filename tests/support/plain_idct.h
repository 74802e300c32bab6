#pragma once

// The inverse DCT of T.81 A.3.3 as the formula stands, in double precision, and the fixed-point
// arithmetic that the JPEG decoder promises, written out plainly: the yardsticks for its fast
// integer transforms.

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

/// The decoder's fixed-point transform, term by term and without shortcuts: constants scaled by
/// 2^13, rows first, each row result (v + 2^10) >> 11, each column result
/// (v + 2^17 + 128 * 2^18) >> 18, clamped to 0..255.
std::array<uint8_t, 64> plainIntegerSamples(const CoefficientBlock& coefficients);

/// The decoder's upsampling of a chroma block in the DCT domain: each direction's 8 coefficients
/// split into the 4-coefficient spectra of its two halves with weights scaled by 2^10, the four
/// quarter spectra formed from them, and each transformed as `plainIntegerSamples` does. The
/// blocks top left, top right, bottom left and bottom right, 64 samples each.
std::array<uint8_t, 256> plainIntegerUpsampledSamples(const CoefficientBlock& coefficients);

}  // namespace support
