#pragma once

#include <cstdint>

/// A weight, an alpha or the width of a region below this counts as zero.
inline constexpr float kResamplerSmall = 0x1p-120F;

/// The longest axis and the widest filter, in pixels. Sums of a few such lengths fit 32 bits.
inline constexpr int32_t kResamplerMaxLength = 1 << 28;

/// How one axis maps its input onto its output: output = input * scale - shift.
struct resampler_scale_info {
    int32_t input_size = 0;
    int32_t output_size = 0;  ///< Of the output rectangle, after clipping.
    float scale = 0.0F;
    float inverse_scale = 0.0F;
    float shift = 0.0F;        ///< The start of the input region, in output pixels.
    bool is_rational = false;  ///< The scale is `numerator / denominator`.
    uint32_t numerator = 0;
    uint32_t denominator = 0;
};

/// Maps the part from `s0` to `s1` of an input axis (0 to 1 is all of it) onto `output_sub` pixels
/// from `output_offset` on, and clips those to the output. False if that leaves nothing to do.
bool resampler_calculate_region_transform(resampler_scale_info& scale_info, int32_t output_full,
                                          int32_t& output_offset, int32_t output_sub,
                                          int32_t input_full, double s0, double s1);

/// Finds a fraction for `value` whose denominator, or else whose numerator, is at most `limit`.
/// True if the two differ by less than 2^-24.
bool resampler_double_to_rational(double value, uint32_t limit, uint32_t& numerator,
                                  uint32_t& denominator, bool limit_denominator);
