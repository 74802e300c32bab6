#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "resampler/alpha.h"
#include "resampler/coders.h"
#include "resampler/horizontal_kernels.h"
#include "resampler/pixel_format.h"
#include "resampler/resampler.h"
#include "resampler/sampler.h"

/// A band of output rows, with the buffers to work on it. Ends are exclusive.
struct resampler_per_split_info {
    float* decode_buffer = nullptr;    ///< One working row as wide as the conservative extent.
    float* ring_buffer = nullptr;      ///< The rows that the vertical filter has in hand.
    float* vertical_buffer = nullptr;  ///< One working row as wide as the output.
    int32_t start_output_y = 0;
    int32_t end_output_y = 0;
    int32_t start_input_y = 0;
    int32_t end_input_y = 0;
    std::array<std::byte, 64> padding{};  ///< No two bands share a cache line.
};

/// The plan of a resize. It heads the one heap block that holds all it points to, bar the pictures.
struct resampler_info {
    resampler_sampler horizontal;
    resampler_sampler vertical;
    resampler_extents scanline_extents;
    bool vertical_first = false;

    resampler_internal_pixel_layout input_layout_internal{};
    resampler_internal_pixel_layout output_layout_internal{};
    int32_t channels = 0;
    int32_t effective_channels = 0;  ///< Floats in a working pixel: more with fancy weighting.
    int32_t offset_x = 0;            ///< Of the output rectangle, after clipping.
    int32_t offset_y = 0;

    // The steps that a row goes through. Null means that there is nothing to do.
    resampler_decoder decode_pixels = nullptr;
    resampler_alpha_routine alpha_weight = nullptr;
    resampler_horizontal_kernel horizontal_gather = nullptr;
    resampler_alpha_routine alpha_unweight = nullptr;
    resampler_encoder encode_pixels = nullptr;

    std::span<resampler_per_split_info> split_info;
    int32_t ring_entry_bytes = 0;
    int32_t ring_entries_allocated = 0;
    int32_t ring_entry_count = 0;  ///< Those in use.
    int32_t block_bytes = 0;

    // What may change from run to run.
    const std::byte* input_data = nullptr;
    std::byte* output_data = nullptr;  ///< The first pixel of the output rectangle.
    int32_t input_stride_bytes = 0;
    int32_t output_stride_bytes = 0;
    resampler_datatype input_type = RESAMPLER_TYPE_UINT8;
    resampler_datatype output_type = RESAMPLER_TYPE_UINT8;
    resampler_input_callback input_callback = nullptr;
    resampler_output_callback output_callback = nullptr;
    void* user_data = nullptr;

    /// The floats in a working row before, and after, the horizontal pass.
    size_t input_row_floats() const { return floats_in(horizontal.conservative.size()); }
    size_t output_row_floats() const { return floats_in(horizontal.scale_info.output_size); }
    /// The floats in a row that the vertical pass works on.
    size_t ring_row_floats() const {
        return vertical_first ? input_row_floats() : output_row_floats();
    }
    size_t ring_entry_floats() const { return ring_entry_bytes / sizeof(float); }
    size_t floats_in(int32_t pixels) const {
        return static_cast<size_t>(pixels) * effective_channels;
    }

    bool is_point_sampled() const {
        return horizontal.filter == RESAMPLER_FILTER_POINT &&
               vertical.filter == RESAMPLER_FILTER_POINT;
    }
};

/// Makes the plan for two samplers that are set up, complete but for what changes from run to run.
/// Null if the layouts do not match, the block would outgrow 32 bits, or there is no memory for it.
resampler_plan resampler_alloc_internal_mem_and_build_samplers(
    const resampler_sampler& horizontal, const resampler_sampler& vertical,
    resampler_pixel_layout input_layout, resampler_pixel_layout output_layout, int32_t splits,
    int32_t offset_x, int32_t offset_y, bool simple_alpha, void* user_data);
