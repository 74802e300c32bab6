#pragma once

// A naive resampler in double precision, written from the filters' definitions. It shares no code
// with the real one, and sums every output value straight from the input pixels. Beside it, the
// kernels as the single-precision formulas that fix their rounding.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "resampler/resampler.h"

namespace support {

/// The channels of a layout in memory order: r, g, b, a, and 0 to 3 for plain ones.
std::string_view channelNames(resampler_pixel_layout layout);

size_t valueBytes(resampler_datatype type);

double plainKernel(resampler_filter filter, double distance, double scale);

/// The kernel of filter `id` as a formula of single-precision operations in their stated order;
/// the pieces that are stated in double precision are so, and rounded to single precision once.
/// The real kernels round alike, bit for bit.
float roundedKernel(int id, float distance, float scale);

/// The half-width beyond which that kernel is 0.
float writtenSupport(int id, float scale);
double plainSrgbToLinear(double encoded);
double plainLinearToSrgb(double linear);
double plainHalfToDouble(uint16_t half);

/// Compares the record's output pixels with the naive result. Returns the first difference in
/// words, or nothing. The record has its strides and inputs within 0 .. 1. Its region lies within
/// 0 .. 1, or hangs over the border where every tap is taken: while enlarging, or by less than half
/// an output pixel while shrinking, for the resampler drops the taps that lie further out.
///
/// The tolerance follows from single-precision positions. It is 4e-6 + 5e-7 * n of full scale, for
/// an input whose longer axis measures n input or output pixels, whichever is more; that is before
/// alpha is divided out, and before the output type's own rounding. Pixels that the point filter
/// takes from exactly between two others may be either, and are not compared.
std::string differenceFromPlainResize(const RESAMPLER_RESIZE& record);

}  // namespace support
