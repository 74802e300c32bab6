#pragma once

#include "resampler/sampler.h"

/// Fills the sampler's table and `extent_info`. A scatter table is the gather table turned round:
/// that of `pivot_source` if there is one, else the sampler's own prescatter table.
/// `scratch` has room for `filter_pixel_width` floats.
void resampler_calculate_filters(resampler_sampler& sampler, const resampler_sampler* pivot_source,
                                 float* scratch, void* user_data);

/// Readies a gather table for the horizontal kernels: narrows it to `widest` weights a row, and
/// moves back the ranges whose kernel would read beyond column `range_last`.
/// The table has room for one float after its last row.
void resampler_pack_coefficients(resampler_table& table, int32_t widest, int32_t range_last);
