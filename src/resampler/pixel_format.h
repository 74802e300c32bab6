#pragma once

#include <array>
#include <cstdint>

#include "resampler/resampler.h"

/// The layouts in three runs: without alpha, with straight alpha, and premultiplied.
enum class resampler_internal_pixel_layout : int32_t {
    // clang-format off
    one_channel, two_channels, rgb, bgr, four_channels,
    rgba, bgra, argb, abgr, ra, ar,
    rgba_pm, bgra_pm, argb_pm, abgr_pm, ra_pm, ar_pm,
    // clang-format on
};

constexpr resampler_internal_pixel_layout resampler_pixel_layout_convert_public_to_internal(
    resampler_pixel_layout layout) {
    using enum resampler_internal_pixel_layout;
    constexpr std::array kFirstLayouts{bgr, one_channel, two_channels, rgb, rgba, four_channels};
    return layout < RESAMPLER_BGRA ? kFirstLayouts[layout]
                                   : static_cast<resampler_internal_pixel_layout>(layout);
}

constexpr int32_t resampler_pixel_channels(resampler_internal_pixel_layout layout) {
    constexpr std::array kChannels{1, 2, 3, 3, 4, 4, 4, 4, 4, 2, 2, 4, 4, 4, 4, 2, 2};
    return kChannels[static_cast<size_t>(layout)];
}

constexpr int32_t resampler_pixel_channels(resampler_pixel_layout layout) {
    return resampler_pixel_channels(resampler_pixel_layout_convert_public_to_internal(layout));
}

constexpr bool resampler_is_premultiplied(resampler_internal_pixel_layout layout) {
    return layout >= resampler_internal_pixel_layout::rgba_pm;
}

constexpr bool resampler_has_straight_alpha(resampler_internal_pixel_layout layout) {
    return layout >= resampler_internal_pixel_layout::rgba && !resampler_is_premultiplied(layout);
}

/// The size of one channel's value in bytes.
constexpr int32_t resampler_type_size(resampler_datatype type) {
    constexpr std::array kSizes{1, 1, 1, 2, 4, 2};
    return kSizes[type];
}

/// The bytes in a tightly packed row. Gives 0 for an unknown layout or type, and for a row that is
/// empty or too long for a 32-bit stride.
constexpr int32_t resampler_pitch(int32_t width, resampler_pixel_layout layout,
                                  resampler_datatype type) {
    if (layout < RESAMPLER_BGR || layout > RESAMPLER_AR_PM) return 0;
    if (type < RESAMPLER_TYPE_UINT8 || type > RESAMPLER_TYPE_HALF_FLOAT) return 0;
    const int32_t pixel_bytes = resampler_pixel_channels(layout) * resampler_type_size(type);
    return width > 0 && width <= INT32_MAX / pixel_bytes ? width * pixel_bytes : 0;
}
