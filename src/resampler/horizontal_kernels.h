#pragma once

#include <algorithm>
#include <cstdint>

#include "resampler/sampler.h"

/// Up to this many taps, each count has a kernel of its own. Wider tables take four at a time.
inline constexpr int32_t kResamplerMaxFixedTaps = 12;

/// How many taps the kernel of a table `widest` wide reads for an output pixel that has `taps`.
constexpr int32_t resampler_horizontal_taps_read(int32_t taps, int32_t widest) {
    if (widest <= kResamplerMaxFixedTaps) return widest;
    const int32_t remainder = widest % 4;
    return std::max((taps - remainder + 3) / 4, 2) * 4 + remainder;
}

/// Filters a working row, which starts with input pixel `first_pixel`, through a packed table.
/// May read one float after the last pixel and one after the last weight, but uses neither.
using resampler_horizontal_kernel = void (*)(float* output, const float* row, int32_t first_pixel,
                                             const resampler_table& table);

/// The kernel for pixels of 1, 2, 3, 4 or 7 floats, and a table that is `widest` wide.
resampler_horizontal_kernel resampler_select_horizontal_kernel(int32_t channels, int32_t widest);
