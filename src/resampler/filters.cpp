#include "resampler/filters.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Kernels. The grouping and the precision of each formula fix its rounding: keep them as they are.

/// The share of a pixel `scale` wide that a pixel one wide covers.
float resampler_filter_trapezoid(float x, float scale, void*) {
    const float a = std::abs(x);
    const float half_scale = scale * 0.5F;
    const float foot = 0.5F + half_scale;
    if (a >= foot) return 0.0F;
    if (a <= 0.5F - half_scale) return 1.0F;
    return (foot - a) / scale;
}

float resampler_filter_triangle(float x, float, void*) {
    const float a = std::abs(x);
    return a <= 1.0F ? 1.0F - a : 0.0F;
}

/// The cubic B-spline.
float resampler_filter_cubic(float x, float, void*) {
    const float a = std::abs(x);
    if (a < 1.0F) return (4.0F + a * a * (3.0F * a - 6.0F)) / 6.0F;
    if (a < 2.0F) return (8.0F + a * (-12.0F + a * (6.0F - a))) / 6.0F;
    return 0.0F;
}

float resampler_filter_catmullrom(float x, float, void*) {
    const float a = std::abs(x);
    if (a < 1.0F) return 1.0F - a * a * (2.5F - 1.5F * a);
    if (a < 2.0F) return 2.0F - a * (4.0F + a * (0.5F * a - 2.5F));
    return 0.0F;
}

/// The Mitchell-Netravali cubic with B = C = 1/3.
float resampler_filter_mitchell(float x, float, void*) {
    const float a = std::abs(x);
    if (a < 1.0F) return (16.0F + a * a * (21.0F * a - 36.0F)) / 18.0F;
    if (a < 2.0F) return (32.0F + a * (-60.0F + a * (36.0F - 7.0F * a))) / 18.0F;
    return 0.0F;
}

/// sinc(x) * sinc(x / lobes).
template <int HalfLobes>
float resampler_filter_lanczos(float x, float, void*) {
    constexpr float kLobes = HalfLobes * 0.5F;
    constexpr float kFlatTop = 0x1p-60F;  // Any nearer, and p * p would underflow.
    const float a = std::abs(x);
    if (a <= kFlatTop) return 1.0F;
    if (a >= kLobes) return 0.0F;
    const float p = a * std::numbers::pi_v<float>;
    return std::sin(p / kLobes) * (kLobes * std::sin(p)) / (p * p);
}

/// The quadratic B-spline.
float resampler_filter_mk2013(float x, float, void*) {
    const float a = std::abs(x);
    if (a < 0.5F) return 0.75F - x * x;
    if (a < 1.5F) return static_cast<float>(0.5 * (a - 1.5) * (a - 1.5));
    return 0.0F;
}

/// The quadratic B-spline, sharpened with the taps (-1, 6, -1) / 4.
float resampler_filter_mks2013(float x, float, void*) {
    const double a = std::abs(x);
    if (a < 0.5) return static_cast<float>(-7.0 * a * a * 0.25 + 1.0625);
    if (a < 1.5) return static_cast<float>((4.0 * (x * x) - 11.0 * a + 7.0) * 0.25);
    if (a < 2.5) return static_cast<float>(-0.125 * (a - 2.5) * (a - 2.5));
    return 0.0F;
}

float resampler_filter_mks2013_hs(float x, float scale, void* user_data) {
    return 0.14F * resampler_filter_mk2013(x, scale, user_data) +
           0.86F * resampler_filter_mks2013(x, scale, user_data);
}

/// The quadratic B-spline, sharpened with the taps (-1, 6, -35, 204, -35, 6, -1) / 144.
float resampler_filter_mks2021(float x, float, void*) {
    const float a = std::abs(x);
    const float square = x * x;
    if (a < 0.5F) return square * (-239.0F / 144.0F) + 577.0F / 576.0F;
    if (a < 1.5F) return (140.0F * square - 379.0F * a + 239.0F) / 144.0F;
    if (a < 2.5F) return (24.0F * square - 113.0F * a + 130.0F) / -144.0F;
    if (a < 3.5F) return (4.0F * square - 27.0F * a + 45.0F) / 144.0F;
    if (a < 4.5F) return (4.0F * square - 36.0F * a + 81.0F) / -1152.0F;
    return 0.0F;
}

/// Its support alone picks the pixels: the nearest to enlarge, all that are covered to shrink.
float resampler_filter_point(float, float, void*) {
    return 1.0F;
}

// Supports.

float resampler_support_trapezoid(float scale, void*) {
    return 0.5F + scale * 0.5F;
}

template <int HalfPixels>
float fixed_support(float, void*) {
    return HalfPixels * 0.5F;
}

constexpr resampler_support_function resampler_support_zeropoint5 = fixed_support<1>;
constexpr resampler_support_function resampler_support_one = fixed_support<2>;
constexpr resampler_support_function resampler_support_two = fixed_support<4>;
constexpr resampler_support_function resampler_support_three = fixed_support<6>;
constexpr resampler_support_function resampler_support_four = fixed_support<8>;
constexpr resampler_support_function resampler_support_five = fixed_support<10>;

// Edges.

int32_t resampler_edge_clamp_full(int32_t index, int32_t length) {
    return std::clamp(index, 0, length - 1);
}

/// Mirrors once: around the first pixel on the left, around the border on the right.
int32_t resampler_edge_reflect_full(int32_t index, int32_t length) {
    if (index < 0) return std::min(-index, length - 1);
    if (index >= length) return std::max(2 * length - index - 1, 0);
    return index;
}

int32_t resampler_edge_wrap_full(int32_t index, int32_t length) {
    const int32_t remainder = index % length;
    return remainder < 0 ? remainder + length : remainder;
}

/// Taps beyond this edge are dropped, so no weight ever falls on the pixel returned.
int32_t resampler_edge_zero_full(int32_t, int32_t) {
    return 0;
}

}  // namespace

constexpr std::array<resampler_kernel_function, RESAMPLER_FILTER_USER> resampler_builtin_kernels{
    nullptr,
    resampler_filter_trapezoid,
    resampler_filter_triangle,
    resampler_filter_cubic,
    resampler_filter_catmullrom,
    resampler_filter_mitchell,
    resampler_filter_lanczos<4>,
    resampler_filter_lanczos<5>,
    resampler_filter_lanczos<6>,
    resampler_filter_lanczos<8>,
    resampler_filter_mk2013,
    resampler_filter_mks2013_hs,
    resampler_filter_mks2013,
    resampler_filter_mks2021,
    resampler_filter_point,
};

constexpr std::array<resampler_support_function, RESAMPLER_FILTER_USER> resampler_builtin_supports{
    nullptr,
    resampler_support_trapezoid,
    resampler_support_one,         // triangle
    resampler_support_two,         // cubic
    resampler_support_two,         // Catmull-Rom
    resampler_support_two,         // Mitchell
    resampler_support_two,         // Lanczos 2
    resampler_support_three,       // Lanczos 2.5
    resampler_support_three,       // Lanczos 3
    resampler_support_four,        // Lanczos 4
    resampler_support_three,       // Magic Kernel 2013
    resampler_support_three,       // the blend
    resampler_support_three,       // Magic Kernel Sharp 2013
    resampler_support_five,        // Magic Kernel Sharp 2021
    resampler_support_zeropoint5,  // point
};

constexpr std::array<resampler_edge_function, 4> resampler_edge_wrap_slow{
    resampler_edge_clamp_full,
    resampler_edge_reflect_full,
    resampler_edge_wrap_full,
    resampler_edge_zero_full,
};
