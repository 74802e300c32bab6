#pragma once

// What happens to a working row between the coders and the filter.
//
// Simple weighting multiplies the colours by alpha before the filter, and divides after it. Fancy
// weighting also filters the straight colours, for the pixels that come out fully transparent:
// (R, G, B, A) widens to (R, G, B, A, RA, GA, BA), and (V, A) to (V, A, VA).

#include <cstdint>

/// Works in place. `count` is the number of pixels times their channels before any widening.
using resampler_alpha_routine = void (*)(float* buffer, int32_t count);

/// These two find the pixels at the end of the widened row, and fill it from its start.
void resampler_fancy_alpha_weight_4ch(float* buffer, int32_t count);
void resampler_fancy_alpha_weight_2ch(float* buffer, int32_t count);

/// These two leave the pixels at the start of the row.
void resampler_fancy_alpha_unweight_4ch(float* buffer, int32_t count);
void resampler_fancy_alpha_unweight_2ch(float* buffer, int32_t count);

void resampler_simple_alpha_weight_4ch(float* buffer, int32_t count);
void resampler_simple_alpha_weight_2ch(float* buffer, int32_t count);
void resampler_simple_alpha_unweight_4ch(float* buffer, int32_t count);
void resampler_simple_alpha_unweight_2ch(float* buffer, int32_t count);

/// Turns RGB into BGR, or back.
void resampler_simple_flip_3ch(float* buffer, int32_t count);
