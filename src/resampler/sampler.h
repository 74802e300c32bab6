#pragma once

// A sampler says, for one axis, which input pixels feed which output pixel, and with what weight.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "resampler/resampler.h"
#include "resampler/scale.h"

/// An inclusive range of pixels.
struct resampler_contributors {
    int32_t first = 0;
    int32_t last = -1;

    int32_t size() const { return last - first + 1; }
    bool empty() const { return last < first; }
    bool contains(resampler_contributors other) const {
        return first <= other.first && other.last <= last;
    }
    resampler_contributors intersection(resampler_contributors other) const {
        return {std::max(first, other.first), std::min(last, other.last)};
    }
    int32_t nearest(int32_t pixel) const { return std::clamp(pixel, first, last); }
    bool operator==(const resampler_contributors&) const = default;
};

/// A view of ranges, each with its row of weights: weight i is that of pixel `first + i`, and zeros
/// fill the row.
struct resampler_table {
    resampler_contributors* contributors = nullptr;
    float* coefficients = nullptr;
    int32_t contributor_count = 0;
    int32_t coefficient_width = 0;

    float* row(int32_t n) const { return coefficients + ptrdiff_t{n} * coefficient_width; }
    int64_t contributors_bytes() const { return int64_t{sizeof *contributors} * contributor_count; }
    int64_t coefficients_bytes() const {
        return int64_t{sizeof *coefficients} * contributor_count * coefficient_width;
    }
};

/// The extremes over the ranges of an axis that are not empty.
struct resampler_filter_extent_info {
    int32_t lowest = INT32_MAX;
    int32_t highest = -INT32_MAX;
    int32_t widest = -1;
};

enum class resampler_gather_mode {
    scatter,    ///< Entry `filter_pixel_margin + k` lists the output rows that input row k feeds.
    enlarging,  ///< Entry n lists the input pixels that output pixel n reads.
    shrinking,  ///< Likewise.
};

struct resampler_sampler {
    resampler_table table;
    resampler_table prescatter;  ///< The gather table that a scatter table is made from.
    resampler_scale_info scale_info;
    resampler_filter filter = RESAMPLER_FILTER_DEFAULT;  ///< After the automatic choice.
    resampler_kernel_function kernel = nullptr;
    resampler_support_function support = nullptr;
    resampler_edge edge = RESAMPLER_EDGE_CLAMP;
    resampler_gather_mode gather_mode = resampler_gather_mode::enlarging;
    float radius = 0.0F;              ///< The support, in pixels of the finer picture.
    int32_t filter_pixel_width = 0;   ///< Input pixels under the filter.
    int32_t filter_pixel_margin = 0;  ///< How far the filter hangs over the input's border.
    /// The input pixels that may be read. Buffers are sized from it, and taps are kept inside it.
    resampler_contributors conservative;
    resampler_filter_extent_info extent_info;

    bool scatters() const { return gather_mode == resampler_gather_mode::scatter; }
    bool enlarges() const { return gather_mode == resampler_gather_mode::enlarging; }

    /// When scattering: the most output rows that are unfinished at one time.
    int32_t open_scatter_rows() const {
        return std::min(table.coefficient_width + 1, scale_info.output_size);
    }
};

/// Positions `first` to `last` of a working row, decoded from the columns from `input_offset` on.
struct resampler_span : resampler_contributors {
    int32_t input_offset = 0;
};

/// How an input row becomes a working row. Only the wrap edge has positions outside the picture:
/// those are copied from the decoded row as margins, or decoded as a second span.
struct resampler_extents {
    resampler_contributors conservative;
    int32_t margin_left = 0;
    int32_t margin_right = 0;
    std::array<resampler_span, 2> spans{};
};

/// Chooses the filter and the mode of an axis, and sizes its tables, which get their memory later.
/// False if the filter is too wide, or a caller's support is not positive.
bool resampler_set_sampler(resampler_sampler& sampler, resampler_filter filter,
                           resampler_kernel_function kernel, resampler_support_function support,
                           resampler_edge edge, const resampler_scale_info& scale_info,
                           bool always_gather, void* user_data);

/// True if both axes get the same weights, which are then computed once.
bool resampler_have_same_weights(const resampler_sampler& a, const resampler_sampler& b);

/// When enlarging: the input pixels under the filter of output pixel `n`. Never empty.
resampler_contributors resampler_input_range(const resampler_sampler& sampler, int32_t n);

/// When shrinking: the output pixels whose filter covers input pixel `n`.
resampler_contributors resampler_output_range(const resampler_sampler& sampler, int32_t n);

/// The input pixels, those beyond the border included, at which the kernel is sampled at all.
resampler_contributors resampler_tap_limits(const resampler_sampler& sampler);

/// How many output pixels need their own weights. With a rational scale the rest repeat those.
int32_t resampler_period(const resampler_sampler& sampler);

/// The input pixels that may be read, as far as can be told before the weights are known.
resampler_contributors resampler_get_conservative_extents(const resampler_sampler& sampler);

/// The columns that the finished horizontal table does read.
resampler_extents resampler_get_extents(const resampler_sampler& sampler);
