#pragma once

// Coders convert `count` values (pixels times channels) between their stored form and working
// floats. Working pixels with alpha are R, G, B, A or value, alpha; others keep their order.

#include <cstdint>

#include "resampler/pixel_format.h"

/// The source may lie in the destination, if the two end together.
using resampler_decoder = void (*)(float* destination, int32_t count, const void* source);

/// The destination may lie in the source, if the two start together.
using resampler_encoder = void (*)(void* destination, int32_t count, const float* source);

struct resampler_coder {
    resampler_decoder decode;
    resampler_encoder encode;
};

/// With `unscaled`, linear integers keep their range as floats instead of becoming 0 .. 1.
resampler_coder resampler_select_coder(resampler_internal_pixel_layout layout,
                                       resampler_datatype type, bool unscaled);
