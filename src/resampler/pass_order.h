#pragma once

#include <cstdint>

#include "resampler/sampler.h"

/// Estimates whether it is cheaper to filter the columns before the rows.
bool resampler_is_vertical_first_cheaper(const resampler_sampler& horizontal,
                                         const resampler_sampler& vertical,
                                         int32_t effective_channels);
