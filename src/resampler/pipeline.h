#pragma once

// Runs a plan: decode, weigh by alpha, filter along one axis and then the other, unweigh, encode.
// Both loops produce the rows of consecutive `bands` from the top, in the first band's buffers.
// They allocate nothing and cannot fail.

#include <span>

#include "resampler/plan.h"

/// Sums each output row from the input rows under its filter, which a ring keeps at hand.
void resampler_vertical_gather_loop(const resampler_info& plan,
                                    std::span<resampler_per_split_info> bands);

/// Adds each input row to the output rows that it feeds, which wait in a ring until they are done.
/// Narrows the bands' input ranges to the rows that were used, for the next run.
void resampler_vertical_scatter_loop(const resampler_info& plan,
                                     std::span<resampler_per_split_info> bands);
