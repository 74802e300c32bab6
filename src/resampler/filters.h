#pragma once

#include <array>
#include <cstdint>

#include "resampler/resampler.h"

/// Both indexed by `resampler_filter`. The automatic choice has no functions of its own.
extern const std::array<resampler_kernel_function, RESAMPLER_FILTER_USER> resampler_builtin_kernels;
extern const std::array<resampler_support_function, RESAMPLER_FILTER_USER>
    resampler_builtin_supports;

using resampler_edge_function = int32_t (*)(int32_t index, int32_t length);

/// Indexed by `resampler_edge`.
extern const std::array<resampler_edge_function, 4> resampler_edge_wrap_slow;

/// The pixel that stands for `index` on an axis of `length` pixels.
inline int32_t resampler_apply_edge(resampler_edge edge, int32_t index, int32_t length) {
    return index >= 0 && index < length ? index : resampler_edge_wrap_slow[edge](index, length);
}
