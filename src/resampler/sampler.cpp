#include "resampler/sampler.h"

#include <cmath>

#include "resampler/filters.h"

namespace {

/// With more input rows than this to an output row, scattering keeps fewer rows in the cache.
constexpr int32_t kMaxGatheredRows = 32;

/// Decoding this many unused pixels is cheaper than starting a second span.
constexpr int32_t kMaxGapInSpan = 16;

constexpr int32_t kMaxPosition = 2 * kResamplerMaxLength;

/// The floor, saturated so that even an absurd region stays clear of overflow.
int32_t floor_to_pixel(float position) {
    if (!(position > -kMaxPosition)) return -kMaxPosition;
    if (position >= kMaxPosition) return kMaxPosition;
    const auto truncated = static_cast<int32_t>(position);
    return static_cast<float>(truncated) > position ? truncated - 1 : truncated;
}

int32_t ceil_to_pixel(float position) {
    return -floor_to_pixel(-position);
}

/// The pixels whose centres lie between two positions. The point filter's are one pixel apart, and
/// where both fall on a centre, rounding must not leave it with no pixel at all.
resampler_contributors centres_between(float low, float high) {
    const int32_t first = floor_to_pixel(low + 0.5F);
    return {first, std::max(first, floor_to_pixel(high - 0.5F))};
}

resampler_filter automatic_filter(const resampler_scale_info& scale_info) {
    if (scale_info.scale < 1.0F) return RESAMPLER_FILTER_MITCHELL;
    const bool copies = scale_info.scale == 1.0F && std::ceil(scale_info.shift) == scale_info.shift;
    return copies ? RESAMPLER_FILTER_POINT : RESAMPLER_FILTER_CATMULLROM;
}

/// The input pixels under the filters of all output pixels, before any limit or edge applies.
resampler_contributors covered_input(const resampler_sampler& sampler) {
    const resampler_scale_info& info = sampler.scale_info;
    if (sampler.enlarges()) {
        return {resampler_input_range(sampler, 0).first,
                resampler_input_range(sampler, info.output_size - 1).last};
    }
    const auto feeds_output = [&](int32_t n) {
        return !resampler_output_range(sampler, n).empty();
    };
    const resampler_contributors limits = resampler_tap_limits(sampler);
    const float end = static_cast<float>(info.output_size) + info.shift;
    resampler_contributors range =
        centres_between(info.shift * info.inverse_scale, end * info.inverse_scale);
    while (range.first >= limits.first && feeds_output(range.first - 1)) --range.first;
    while (range.last <= limits.last && feeds_output(range.last + 1)) ++range.last;
    return range;
}

/// Makes room to decode a wrapped margin in one span with the rest, where the two nearly meet.
resampler_contributors bridge_wrapped_gap(resampler_contributors range, int32_t length) {
    range = {std::min(range.first, length - 1), std::max(range.last, 0)};
    if (range.first > 0 && range.last >= length) {
        if (range.last - length + 1 + kMaxGapInSpan >= range.first) range.first = 0;
    } else if (range.first < 0 && range.last < length - 1) {
        if (range.first + length - 1 - kMaxGapInSpan <= range.last) range.last = length - 1;
    }
    return range;
}

}  // namespace

bool resampler_set_sampler(resampler_sampler& sampler, resampler_filter filter,
                           resampler_kernel_function kernel, resampler_support_function support,
                           resampler_edge edge, const resampler_scale_info& scale_info,
                           bool always_gather, void* user_data) {
    if (kernel && support) {
        filter = RESAMPLER_FILTER_USER;
    } else {
        if (filter == RESAMPLER_FILTER_DEFAULT) filter = automatic_filter(scale_info);
        kernel = resampler_builtin_kernels[filter];
        support = resampler_builtin_supports[filter];
    }
    sampler = {};
    sampler.scale_info = scale_info;
    sampler.filter = filter;
    sampler.kernel = kernel;
    sampler.support = support;
    sampler.edge = edge;

    const float scale = scale_info.scale;
    const bool enlarges = scale >= 1.0F;
    const float half_width = support(enlarges ? 1.0F / scale : scale, user_data);
    const int32_t taps = ceil_to_pixel(enlarges ? half_width * 2.0F : half_width * 2.0F / scale);
    if (taps < 1 || taps > kResamplerMaxLength) return false;
    sampler.radius = enlarges ? support(scale_info.inverse_scale, user_data) * scale
                              : half_width * scale_info.inverse_scale;

    // The wrap edge repeats the picture only once on either side.
    const int32_t length = scale_info.input_size;
    const bool wraps = edge == RESAMPLER_EDGE_WRAP;
    sampler.filter_pixel_width = wraps ? std::min(taps, 3 * length) : taps;
    sampler.filter_pixel_margin = wraps ? std::min(taps / 2, length) : taps / 2;

    using enum resampler_gather_mode;
    if (enlarges || always_gather || taps <= kMaxGatheredRows) {
        sampler.gather_mode = enlarges ? enlarging : shrinking;
        sampler.table = {.contributor_count = scale_info.output_size, .coefficient_width = taps};
    } else {
        sampler.gather_mode = scatter;
        sampler.table = {.contributor_count = length + 2 * sampler.filter_pixel_margin,
                         .coefficient_width = ceil_to_pixel(half_width * 2.0F)};
        sampler.prescatter = {.contributor_count = scale_info.output_size,
                              .coefficient_width = sampler.filter_pixel_width};
    }
    sampler.conservative = resampler_get_conservative_extents(sampler);
    return true;
}

bool resampler_have_same_weights(const resampler_sampler& a, const resampler_sampler& b) {
    const resampler_scale_info& x = a.scale_info;
    const resampler_scale_info& y = b.scale_info;
    return a.kernel == b.kernel && a.support == b.support && a.edge == b.edge &&
           x.input_size == y.input_size && x.output_size == y.output_size &&
           std::abs(x.scale - y.scale) <= kResamplerSmall &&
           std::abs(x.shift - y.shift) <= kResamplerSmall;
}

resampler_contributors resampler_input_range(const resampler_sampler& sampler, int32_t n) {
    const resampler_scale_info& info = sampler.scale_info;
    const float centre = static_cast<float>(n) + 0.5F;
    return centres_between((centre - sampler.radius + info.shift) * info.inverse_scale,
                           (centre + sampler.radius + info.shift) * info.inverse_scale);
}

resampler_contributors resampler_output_range(const resampler_sampler& sampler, int32_t n) {
    const resampler_scale_info& info = sampler.scale_info;
    const float centre = static_cast<float>(n) + 0.5F;
    return centres_between((centre - sampler.radius) * info.scale - info.shift,
                           (centre + sampler.radius) * info.scale - info.shift)
        .intersection({0, info.output_size - 1});
}

resampler_contributors resampler_tap_limits(const resampler_sampler& sampler) {
    const int32_t length = sampler.scale_info.input_size;
    const int32_t margin = sampler.filter_pixel_margin;
    if (!sampler.enlarges()) return {-margin, length + margin - 1};
    if (sampler.edge == RESAMPLER_EDGE_WRAP) return {-length, 2 * length - 1};
    return {-kMaxPosition, kMaxPosition};
}

int32_t resampler_period(const resampler_sampler& sampler) {
    const resampler_scale_info& info = sampler.scale_info;
    const bool repeats = info.is_rational && info.numerator > 0 &&
                         info.numerator < static_cast<uint32_t>(info.output_size);
    // A filter that the limits cut short is no copy of any other.
    const bool periodic = repeats && resampler_tap_limits(sampler).contains(covered_input(sampler));
    return periodic ? static_cast<int32_t>(info.numerator) : info.output_size;
}

resampler_contributors resampler_get_conservative_extents(const resampler_sampler& sampler) {
    const int32_t length = sampler.scale_info.input_size;
    const resampler_contributors limits = resampler_tap_limits(sampler);
    const resampler_contributors covered = covered_input(sampler);
    const resampler_contributors taps{limits.nearest(covered.first), limits.nearest(covered.last)};
    if (sampler.edge == RESAMPLER_EDGE_WRAP) return bridge_wrapped_gap(taps, length);

    const resampler_contributors picture{0, length - 1};
    resampler_contributors range{picture.nearest(taps.first), picture.nearest(taps.last)};
    if (sampler.edge == RESAMPLER_EDGE_REFLECT) {
        // Mirrored taps can reach further into the picture than any that lie inside it.
        range.first = std::min(range.first, resampler_apply_edge(sampler.edge, taps.last, length));
        range.last = std::max(range.last, resampler_apply_edge(sampler.edge, taps.first, length));
    }
    return range;
}

resampler_extents resampler_get_extents(const resampler_sampler& sampler) {
    resampler_extents extents{.conservative = sampler.conservative};
    const auto [lowest, highest, widest] = sampler.extent_info;
    if (widest < 1) return extents;

    const int32_t length = sampler.scale_info.input_size;
    const resampler_contributors picture{0, length - 1};
    const int32_t left = std::max(-lowest, 0);
    const int32_t right = std::max(highest - picture.last, 0);
    resampler_contributors inside{picture.nearest(lowest), picture.nearest(highest)};

    // The left margin repeats the last columns, and the right margin the first.
    if (left > 0 && left < length && inside.last + kMaxGapInSpan < picture.last) {
        extents.spans = {{{inside, inside.first}, {{-left, -1}, length - left}}};
    } else if (right > 0 && right - 1 + kMaxGapInSpan < inside.first) {
        extents.spans = {{{{length, highest}, 0}, {inside, inside.first}}};
    } else {
        if (left > 0) inside.last = picture.last;
        if (right > 0) inside.first = 0;
        extents.spans[0] = {inside, inside.first};
        extents.margin_left = left;
        extents.margin_right = right;
    }
    return extents;
}
