#include "resampler/coefficients.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include "resampler/filters.h"
#include "resampler/horizontal_kernels.h"

namespace {

/// Follows the packed weights, for kernels that load four where they use three.
constexpr float kGuardWeight = 8888.0F;

float zero_if_small(float weight) {
    return std::abs(weight) < kResamplerSmall ? 0.0F : weight;
}

void clear(const resampler_table& table) {
    std::fill_n(table.contributors, table.contributor_count, resampler_contributors{});
    std::fill(table.row(0), table.row(table.contributor_count), 0.0F);
}

/// Appends the weight of the next pixel to row `n`. A range starts with its first weight that is
/// not zero, and ends when the row is full, which only rounding can bring about.
void append_tap(const resampler_table& table, int32_t n, int32_t pixel, float weight) {
    resampler_contributors& range = table.contributors[n];
    if (weight == 0.0F) return;
    if (range.empty()) range.first = pixel;
    if (pixel - range.first >= table.coefficient_width) return;
    range.last = pixel;
    table.row(n)[pixel - range.first] = weight;
}

/// Samples the kernel at the input pixels around each of the first `period` output pixels.
void resampler_calculate_coefficients_for_gather_upsample(const resampler_sampler& sampler,
                                                          const resampler_table& table,
                                                          int32_t period, void* user_data) {
    const resampler_scale_info& info = sampler.scale_info;
    const resampler_contributors limits = resampler_tap_limits(sampler);
    for (int32_t n = 0; n < period; ++n) {
        const float centre = (static_cast<float>(n) + 0.5F + info.shift) * info.inverse_scale;
        const resampler_contributors inputs =
            resampler_input_range(sampler, n).intersection(limits);
        // One tap more than the row holds, for the first may be zero.
        const int32_t last = std::min(inputs.last, inputs.first + table.coefficient_width);
        for (int32_t pixel = inputs.first; pixel <= last; ++pixel) {
            const float distance = centre - (static_cast<float>(pixel) + 0.5F);
            const float weight = sampler.kernel(distance, info.inverse_scale, user_data);
            append_tap(table, n, pixel, zero_if_small(weight));
        }
    }
}

/// Walks the input pixels, and samples the kernel at those of the first `period` output pixels
/// that each one feeds.
void resampler_calculate_coefficients_for_gather_downsample(const resampler_sampler& sampler,
                                                            const resampler_table& table,
                                                            int32_t period, void* user_data) {
    const resampler_scale_info& info = sampler.scale_info;
    const resampler_contributors limits = resampler_tap_limits(sampler);
    for (int32_t pixel = limits.first; pixel <= limits.last; ++pixel) {
        const resampler_contributors outputs = resampler_output_range(sampler, pixel);
        if (outputs.first >= period) break;
        const float centre = (static_cast<float>(pixel) + 0.5F) * info.scale - info.shift;
        for (int32_t n = outputs.first; n <= std::min(outputs.last, period - 1); ++n) {
            const float distance = (static_cast<float>(n) + 0.5F) - centre;
            const float weight = sampler.kernel(distance, info.scale, user_data) * info.scale;
            append_tap(table, n, pixel, zero_if_small(weight));
        }
    }
}

/// Scales the weights to a sum of 1, or to nothing if they cancel out.
void normalise(resampler_contributors range, float* weights) {
    const double sum = std::accumulate(weights, weights + range.size(), 0.0);
    const double factor = std::abs(sum) < kResamplerSmall ? 0.0 : 1.0 / sum;
    for (int32_t i = 0; i < range.size(); ++i) weights[i] = static_cast<float>(weights[i] * factor);
}

/// Each row becomes the one `period` rows before it, `advance` input pixels further on.
void repeat_period(const resampler_table& table, int32_t period, int32_t advance) {
    for (int32_t n = period; n < table.contributor_count; ++n) {
        const resampler_contributors model = table.contributors[n - period];
        table.contributors[n] = {model.first + advance, model.last + advance};
    }
    for (int32_t done = period; done < table.contributor_count; done *= 2) {
        std::copy(table.row(0), table.row(std::min(done, table.contributor_count - done)),
                  table.row(done));
    }
}

/// Moves the weights of pixels beyond the border onto the pixels that stand for them; the zero edge
/// drops them, and the wrap edge leaves them for the working row to supply. A tap that rounding has
/// put outside the conservative range moves to the nearest pixel inside.
void fold_edges(const resampler_sampler& sampler, resampler_contributors& range, float* weights,
                float* scratch) {
    const int32_t length = sampler.scale_info.input_size;
    const auto destination = [&](int32_t pixel) {
        const bool folds = sampler.edge != RESAMPLER_EDGE_WRAP;
        return sampler.conservative.nearest(
            folds ? resampler_apply_edge(sampler.edge, pixel, length) : pixel);
    };
    const resampler_contributors picture{0, length - 1};
    const resampler_contributors kept =
        sampler.edge == RESAMPLER_EDGE_ZERO ? range.intersection(picture) : range;

    const int32_t origin = range.first;
    std::copy_n(weights, range.size(), scratch);
    std::fill_n(weights, range.size(), 0.0F);
    range = {};
    if (kept.empty()) return;

    // Neighbours stay neighbours, so the folded range is no longer than the row.
    range = {INT32_MAX, INT32_MIN};
    for (int32_t pixel = kept.first; pixel <= kept.last; ++pixel) {
        const int32_t target = destination(pixel);
        range = {std::min(range.first, target), std::max(range.last, target)};
    }
    // The order of additions: the picture and what lies right of it, then leftwards from it.
    const auto move = [&](int32_t pixel) {
        weights[destination(pixel) - range.first] += scratch[pixel - origin];
    };
    for (int32_t pixel = std::max(kept.first, 0); pixel <= kept.last; ++pixel) move(pixel);
    for (int32_t pixel = std::min(kept.last, -1); pixel >= kept.first; --pixel) move(pixel);
}

/// Turns the first `period` rows of sampled weights into the finished gather table.
resampler_filter_extent_info resampler_cleanup_gathered_coefficients(
    const resampler_sampler& sampler, const resampler_table& table, int32_t period,
    float* scratch) {
    for (int32_t n = 0; n < period; ++n) normalise(table.contributors[n], table.row(n));
    repeat_period(table, period, static_cast<int32_t>(sampler.scale_info.denominator));

    resampler_filter_extent_info extent;
    for (int32_t n = 0; n < table.contributor_count; ++n) {
        resampler_contributors& range = table.contributors[n];
        float* weights = table.row(n);
        if (!sampler.conservative.contains(range)) fold_edges(sampler, range, weights, scratch);
        while (!range.empty() && weights[range.size() - 1] == 0.0F) --range.last;
        if (range.empty()) {
            // The horizontal kernels still read here, with weights of zero.
            range = {sampler.conservative.first, sampler.conservative.first - 1};
        } else {
            extent = {.lowest = std::min(extent.lowest, range.first),
                      .highest = std::max(extent.highest, range.last),
                      .widest = std::max(extent.widest, range.size())};
        }
    }
    return extent;
}

/// Turns "output row n reads input row k" into "input row k feeds output row n".
void pivot(const resampler_table& gather, const resampler_table& scatter, int32_t margin) {
    clear(scatter);
    for (int32_t n = 0; n < gather.contributor_count; ++n) {
        const resampler_contributors inputs = gather.contributors[n];
        // A weight that finds no room passes to the next input row, which keeps the sum at 1.
        float unplaced = 0.0F;
        for (int32_t k = inputs.first; k <= inputs.last; ++k) {
            const float weight = zero_if_small(gather.row(n)[k - inputs.first]) + unplaced;
            append_tap(scatter, k + margin, n, weight);
            unplaced = scatter.contributors[k + margin].last == n ? 0.0F : weight;
        }
    }
}

}  // namespace

void resampler_calculate_filters(resampler_sampler& sampler, const resampler_sampler* pivot_source,
                                 float* scratch, void* user_data) {
    if (pivot_source) {
        sampler.extent_info = pivot_source->extent_info;
        pivot(pivot_source->table, sampler.table, sampler.filter_pixel_margin);
        return;
    }
    const resampler_table& gather = sampler.scatters() ? sampler.prescatter : sampler.table;
    const int32_t period = resampler_period(sampler);
    clear(gather);
    if (sampler.enlarges()) {
        resampler_calculate_coefficients_for_gather_upsample(sampler, gather, period, user_data);
    } else {
        resampler_calculate_coefficients_for_gather_downsample(sampler, gather, period, user_data);
    }
    sampler.extent_info = resampler_cleanup_gathered_coefficients(sampler, gather, period, scratch);
    if (sampler.scatters()) pivot(gather, sampler.table, sampler.filter_pixel_margin);
}

void resampler_pack_coefficients(resampler_table& table, int32_t widest, int32_t range_last) {
    const resampler_table loose = table;
    table.coefficient_width = widest;
    if (loose.coefficient_width != widest) {
        for (int32_t n = 1; n < table.contributor_count; ++n) {
            std::memmove(table.row(n), loose.row(n), widest * sizeof(float));
        }
    }
    *table.row(table.contributor_count) = kGuardWeight;

    for (int32_t n = 0; n < table.contributor_count; ++n) {
        resampler_contributors& range = table.contributors[n];
        const int32_t taps_read = resampler_horizontal_taps_read(range.size(), widest);
        const int32_t overhang = range.first + taps_read - 1 - range_last;
        if (overhang <= 0) continue;
        float* weights = table.row(n);
        std::rotate(weights, weights + taps_read - overhang, weights + taps_read);
        range.first -= overhang;
    }
}
