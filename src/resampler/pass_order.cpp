#include "resampler/pass_order.h"

#include <algorithm>

namespace {

/// The kinds of resize whose costs differ: by the vertical scale, unless the output is a sliver.
enum ResizeClass {
    kScatters,
    kShrinks,
    kUpToTwice,
    kUpToThrice,
    kUpToFourTimes,
    kFlatOrLarger,
    kNarrow,
    kResizeClasses,
};

constexpr int32_t kSliverPixels = 4;

/// What a tap costs in each pass of each order, in units of `kCostUnit`.
struct TapCosts {
    uint8_t horizontal_first;
    uint8_t vertical_second;
    uint8_t vertical_first;
    uint8_t horizontal_second;
};

constexpr float kCostUnit = 1.0F / 32.0F;

/// A row for each class, with columns for 1, 2, 3, 4 and 7 channels.
// clang-format off
constexpr TapCosts resampler_compute_weights[kResizeClasses][5] = {
    {{32, 32, 10, 32}, { 0, 27,  0,  1}, { 0, 17,  0,  1}, { 0, 16,  0, 23}, { 0, 19,  0, 31}},
    {{18, 19,  0, 31}, { 3, 30,  0, 25}, { 2, 31,  0, 17}, { 2, 27,  0, 28}, { 2, 26,  2, 19}},
    {{32,  2,  0, 32}, {28,  7,  0, 31}, {28,  6,  0, 30}, {32, 16, 16, 31}, {24, 14,  4, 31}},
    {{ 0,  3, 32, 32}, { 3,  3, 32, 32}, { 0,  3, 32, 32}, {32,  3, 10, 16}, {28,  2,  6, 14}},
    {{ 1,  4, 32, 32}, { 1,  4, 32, 32}, { 1,  4, 32, 32}, {32,  1,  1, 17}, { 5,  4, 32, 32}},
    {{ 2,  4,  0, 32}, { 2,  4,  0, 32}, { 2,  4,  0, 32}, { 6,  4,  0, 32}, { 2,  4,  0, 32}},
    {{ 0, 32,  0,  1}, { 0, 32,  0, 17}, { 0, 32,  0, 18}, { 0, 32,  1,  6}, { 0, 32,  1, 11}},
};
// clang-format on

int32_t resampler_channel_count_index(int32_t effective_channels) {
    return std::min(effective_channels - 1, 4);
}

ResizeClass classify(const resampler_sampler& horizontal, const resampler_sampler& vertical) {
    const int32_t width = horizontal.scale_info.output_size;
    const int32_t height = vertical.scale_info.output_size;
    if (std::min(width, height) <= kSliverPixels) return height < width ? kFlatOrLarger : kNarrow;

    const float scale = vertical.scale_info.scale;
    if (scale <= 1.0F) return vertical.scatters() ? kScatters : kShrinks;
    if (scale <= 2.0F) return kUpToTwice;
    if (scale <= 3.0F) return kUpToThrice;
    return scale <= 4.0F ? kUpToFourTimes : kFlatOrLarger;
}

/// The second pass works on a picture that the first has already scaled along one axis.
float cost(const resampler_sampler& first, int first_cost, const resampler_sampler& second,
           int second_cost) {
    const auto first_taps = static_cast<float>(first.filter_pixel_width);
    const auto second_taps = static_cast<float>(second.filter_pixel_width);
    return first_taps * (first_cost * kCostUnit) +
           first.scale_info.scale * second_taps * (second_cost * kCostUnit);
}

}  // namespace

bool resampler_is_vertical_first_cheaper(const resampler_sampler& horizontal,
                                         const resampler_sampler& vertical,
                                         int32_t effective_channels) {
    const int32_t column = resampler_channel_count_index(effective_channels);
    const TapCosts& costs = resampler_compute_weights[classify(horizontal, vertical)][column];
    return cost(vertical, costs.vertical_first, horizontal, costs.horizontal_second) <=
           cost(horizontal, costs.horizontal_first, vertical, costs.vertical_second);
}
