#pragma once

#include <cstdint>

namespace rarez::jpeg {

/// The accurate integer inverse DCT of T.81 A.3.3 (the Loeffler-Ligtenberg-Moschytz
/// factorisation), into 8-bit samples. Only the first `zigzagCount` zig-zag positions of the 64
/// coefficients (natural order) may be non-zero; the transform skips what lies beyond them, and its
/// result is that of the full transform.
void idct(const int16_t* coefficients, int zigzagCount, uint8_t* samples);

/// Upsamples a chroma block twice in each direction without leaving the frequency domain: the four
/// 8x8 blocks of samples that the block's 16x16 area holds, top left, top right, bottom left and
/// bottom right, 64 samples each.
void upsampleTransform(const int16_t* coefficients, int zigzagCount, uint8_t* samples);

}  // namespace rarez::jpeg
