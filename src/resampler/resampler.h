#pragma once

// Scales pictures with a separable filter: rows are decoded to floats, filtered along each axis in
// turn, and encoded again. All work happens on the calling thread, and calls share nothing.

#include <cstdint>
#include <memory>

/// The channels of a pixel, in memory order. Straight alpha weighs the colours while they are
/// filtered, so that transparent pixels do not bleed into their neighbours.
enum resampler_pixel_layout : int32_t {
    RESAMPLER_BGR,
    RESAMPLER_1CHANNEL,
    RESAMPLER_2CHANNEL,
    RESAMPLER_RGB,
    RESAMPLER_RGBA,
    RESAMPLER_4CHANNEL,  ///< Four plain channels: none is taken for alpha.
    RESAMPLER_BGRA,
    RESAMPLER_ARGB,
    RESAMPLER_ABGR,
    RESAMPLER_RA,
    RESAMPLER_AR,
    RESAMPLER_RGBA_PM,  ///< From here on, the colours are premultiplied.
    RESAMPLER_BGRA_PM,
    RESAMPLER_ARGB_PM,
    RESAMPLER_ABGR_PM,
    RESAMPLER_RA_PM,
    RESAMPLER_AR_PM,
};

enum resampler_datatype : int32_t {
    RESAMPLER_TYPE_UINT8,
    RESAMPLER_TYPE_UINT8_SRGB,        ///< Colours are sRGB-encoded, alpha is linear.
    RESAMPLER_TYPE_UINT8_SRGB_ALPHA,  ///< Alpha is sRGB-encoded too.
    RESAMPLER_TYPE_UINT16,
    RESAMPLER_TYPE_FLOAT,
    RESAMPLER_TYPE_HALF_FLOAT,
};

/// What the filter finds beyond the border of the picture.
enum resampler_edge : int32_t {
    RESAMPLER_EDGE_CLAMP,
    RESAMPLER_EDGE_REFLECT,
    RESAMPLER_EDGE_WRAP,
    RESAMPLER_EDGE_ZERO,
};

enum resampler_filter : int32_t {
    RESAMPLER_FILTER_DEFAULT,  ///< Mitchell to shrink, Catmull-Rom to enlarge, point to copy.
    RESAMPLER_FILTER_TRAPEZOID,
    RESAMPLER_FILTER_TRIANGLE,
    RESAMPLER_FILTER_CUBIC,
    RESAMPLER_FILTER_CATMULLROM,
    RESAMPLER_FILTER_MITCHELL,
    RESAMPLER_FILTER_LANCZOS2,
    RESAMPLER_FILTER_LANCZOS2_5,
    RESAMPLER_FILTER_LANCZOS3,
    RESAMPLER_FILTER_LANCZOS4,
    RESAMPLER_FILTER_MK2013,      ///< Magic Kernel 2013.
    RESAMPLER_FILTER_MKS2013_HS,  ///< A blend of its two neighbours in this list.
    RESAMPLER_FILTER_MKS2013,     ///< Magic Kernel Sharp 2013.
    RESAMPLER_FILTER_MKS2021,     ///< Magic Kernel Sharp 2021.
    RESAMPLER_FILTER_POINT,
    RESAMPLER_FILTER_USER,  ///< Never accepted: marks an axis that brought its own kernel.
};

/// Scales a whole picture. Strides are in bytes, and 0 means tightly packed rows. With a null
/// `output` the result is allocated, and the caller releases it with `free`.
///
/// Returns the output, or null, with nothing written, for a bad argument or when out of memory.
void* resampler_resize(const void* input, int32_t input_width, int32_t input_height,
                       int32_t input_stride_bytes, void* output, int32_t output_width,
                       int32_t output_height, int32_t output_stride_bytes,
                       resampler_pixel_layout layout, resampler_datatype type, resampler_edge edge,
                       resampler_filter filter);

/// The weight of a pixel at `distance`, measured in pixels of the coarser of the two pictures.
/// `scale` is the size of the finer picture's pixels in that unit, so at most 1.
using resampler_kernel_function = float (*)(float distance, float scale, void* user_data);

/// The distance beyond which the kernel is 0.
using resampler_support_function = float (*)(float scale, void* user_data);

/// Supplies `pixel_count` pixels of row `y` from column `x` on, in `scratch` or anywhere else, and
/// returns their address. `row` is where that row starts in `input_pixels`, if there are any.
using resampler_input_callback = const void* (*)(void* scratch, const void* row,
                                                 int32_t pixel_count, int32_t x, int32_t y,
                                                 void* user_data);

/// Receives row `y` of the output rectangle. Rows arrive once each, from the top.
using resampler_output_callback = void (*)(const void* pixels, int32_t pixel_count, int32_t y,
                                           void* user_data);

struct resampler_info;

struct resampler_plan_deleter {
    void operator()(resampler_info* plan) const;
};

/// A plan, with the one heap block that holds it, its filter weights and its work buffers.
using resampler_plan = std::unique_ptr<resampler_info, resampler_plan_deleter>;

/// The full description of a resize: a region of the input is scaled onto a rectangle of the
/// output, and converted between two layouts with the same number of channels.
struct RESAMPLER_RESIZE {
    void* user_data = nullptr;  ///< Passed to every callback, kernel and support function.

    const void* input_pixels = nullptr;
    int32_t input_width = 0;
    int32_t input_height = 0;
    double input_left = 0.0;  ///< The region, in fractions of the width and the height.
    double input_top = 0.0;
    double input_right = 1.0;
    double input_bottom = 1.0;
    resampler_input_callback input_callback = nullptr;

    void* output_pixels = nullptr;
    int32_t output_width = 0;
    int32_t output_height = 0;
    int32_t output_sub_x = 0;  ///< The rectangle. What lies outside the output is left out.
    int32_t output_sub_y = 0;
    int32_t output_sub_width = output_width;
    int32_t output_sub_height = output_height;
    resampler_output_callback output_callback = nullptr;

    int32_t input_stride_bytes = 0;  ///< 0 means tightly packed rows.
    int32_t output_stride_bytes = 0;

    int32_t splits = 0;          ///< Written by the build: the number of bands of output rows.
    bool simple_alpha = false;   ///< Faster, but loses the colour of fully transparent areas.
    bool rebuild_needed = true;  ///< Set it after changing the record of a kept plan.
    bool keep_samplers = false;  ///< The plan outlives the run.

    resampler_pixel_layout input_layout = RESAMPLER_4CHANNEL;
    resampler_pixel_layout output_layout = input_layout;
    resampler_datatype input_type = RESAMPLER_TYPE_UINT8;
    resampler_datatype output_type = input_type;
    resampler_filter horizontal_filter = RESAMPLER_FILTER_DEFAULT;
    resampler_filter vertical_filter = horizontal_filter;
    resampler_edge horizontal_edge = RESAMPLER_EDGE_CLAMP;
    resampler_edge vertical_edge = horizontal_edge;

    /// A kernel together with its support takes the place of the axis' filter.
    resampler_kernel_function horizontal_kernel = nullptr;
    resampler_support_function horizontal_support = nullptr;
    resampler_kernel_function vertical_kernel = nullptr;
    resampler_support_function vertical_support = nullptr;

    resampler_plan samplers = nullptr;
};

/// Runs the resize, after building its plan if need be. Only the build can fail.
bool resampler_resize_extended(RESAMPLER_RESIZE& record);

/// Builds the plan of a record that has none, for at most `splits` bands of output rows.
/// Returns the number of bands, or 0 for a bad request or when out of memory.
int32_t resampler_perform_build(RESAMPLER_RESIZE& record, int32_t splits);

/// Hands a kept plan the record's pixels, strides, types, callbacks and user data, which may change
/// without a rebuild. Returns false, and leaves the plan as it was, if they are unusable.
bool resampler_update_info_from_resize(resampler_info& plan, const RESAMPLER_RESIZE& record);
