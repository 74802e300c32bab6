#include "resampler/scale.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr double kRationalTolerance = 0x1p-24;

/// A continued fraction starts from the value in units of one over this.
constexpr uint64_t kFixedPointOne = uint64_t{1} << 25;

struct Fraction {
    uint64_t numerator;
    uint64_t denominator;

    bool is_close_to(double value) const {
        if (denominator == 0 || std::max(numerator, denominator) > UINT32_MAX) return false;
        const double quotient = static_cast<double>(numerator) / static_cast<double>(denominator);
        return std::abs(quotient - value) < kRationalTolerance;
    }
};

uint64_t nearest_integer(double value) {
    return static_cast<uint64_t>(std::round(std::min(value, 0x1p32)));
}

/// The first convergent of the continued fraction that is close enough, if one stays below the
/// limit; otherwise the nearest fraction that has the limit itself.
Fraction approximate(double value, uint32_t limit, bool limit_denominator) {
    Fraction rest{static_cast<uint64_t>(value * kFixedPointOne), kFixedPointOne};
    Fraction estimate{1, 0};
    Fraction previous{0, 1};
    while ((limit_denominator ? estimate.denominator : estimate.numerator) < limit) {
        if (estimate.is_close_to(value)) return estimate;
        if (rest.denominator == 0) break;
        const uint64_t term = rest.numerator / rest.denominator;
        rest = {rest.denominator, rest.numerator % rest.denominator};
        previous = std::exchange(estimate, {term * estimate.numerator + previous.numerator,
                                            term * estimate.denominator + previous.denominator});
    }
    if (limit_denominator) return {nearest_integer(value * limit), limit};
    return {limit, nearest_integer(limit / value)};
}

bool is_length(int32_t pixels) {
    return pixels > 0 && pixels <= kResamplerMaxLength;
}

/// False for NaN too.
bool is_region(double s0, double s1) {
    return s1 - s0 > kResamplerSmall;
}

bool fits_float(double value) {
    return std::abs(value) <= std::numeric_limits<float>::max();
}

}  // namespace

bool resampler_double_to_rational(double value, uint32_t limit, uint32_t& numerator,
                                  uint32_t& denominator, bool limit_denominator) {
    if (value > UINT32_MAX) return false;
    const Fraction fraction = approximate(value, limit, limit_denominator);
    numerator = static_cast<uint32_t>(fraction.numerator);
    denominator = static_cast<uint32_t>(fraction.denominator);
    return fraction.is_close_to(value);
}

bool resampler_calculate_region_transform(resampler_scale_info& scale_info, int32_t output_full,
                                          int32_t& output_offset, int32_t output_sub,
                                          int32_t input_full, double s0, double s1) {
    if (!is_length(output_full) || !is_length(output_sub) || !is_length(input_full)) return false;
    if (output_offset >= output_full || output_offset + output_sub <= 0) return false;
    if (!is_region(s0, s1) || s0 >= 1.0 || s1 <= kResamplerSmall) return false;

    const double region = s1 - s0;
    const double ratio = (static_cast<double>(output_sub) / output_full) / region;
    const double scale = (static_cast<double>(output_full) / input_full) * ratio;

    // What is clipped off the output comes off the input region too, so the scale stays.
    const int32_t cut_before = std::max(-output_offset, 0);
    const int32_t cut_after = std::max(output_offset + output_sub - output_full, 0);
    s0 += static_cast<double>(cut_before) / output_sub * region;
    s1 -= static_cast<double>(cut_after) / output_sub * region;
    const double shift = s0 * ratio * output_full;
    if (!is_region(s0, s1) || !fits_float(scale) || !fits_float(1.0 / scale)) return false;

    output_offset += cut_before;
    scale_info = {.input_size = input_full,
                  .output_size = output_sub - cut_before - cut_after,
                  .scale = static_cast<float>(scale),
                  .inverse_scale = static_cast<float>(1.0 / scale),
                  .shift = static_cast<float>(shift)};
    scale_info.is_rational =
        resampler_double_to_rational(scale, scale <= 1.0 ? output_full : input_full,
                                     scale_info.numerator, scale_info.denominator, scale >= 1.0);
    return true;
}
