#include "resampler/resampler.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "resampler/pipeline.h"
#include "resampler/plan.h"

namespace {

constexpr int32_t kMinBandRows = 4;

bool is_known(resampler_filter filter) {
    return filter >= RESAMPLER_FILTER_DEFAULT && filter <= RESAMPLER_FILTER_POINT;
}

bool is_known(resampler_edge edge) {
    return edge >= RESAMPLER_EDGE_CLAMP && edge <= RESAMPLER_EDGE_ZERO;
}

bool is_srgb(resampler_datatype type) {
    return type == RESAMPLER_TYPE_UINT8_SRGB || type == RESAMPLER_TYPE_UINT8_SRGB_ALPHA;
}

int32_t input_pitch(const RESAMPLER_RESIZE& record) {
    return resampler_pitch(record.input_width, record.input_layout, record.input_type);
}

int32_t output_pitch(const RESAMPLER_RESIZE& record) {
    return resampler_pitch(record.output_width, record.output_layout, record.output_type);
}

bool has_usable_pictures(const RESAMPLER_RESIZE& record) {
    return input_pitch(record) > 0 && (record.input_pixels || record.input_callback) &&
           output_pitch(record) > 0 && (record.output_pixels || record.output_callback);
}

void choose_coders(resampler_info& plan, resampler_datatype input_type,
                   resampler_datatype output_type) {
    // Picking pixels needs no linear light, so their codes pass through untouched.
    if (plan.is_point_sampled() && is_srgb(input_type) && is_srgb(output_type)) {
        input_type = output_type = RESAMPLER_TYPE_UINT8;
    }
    const bool unscaled = !plan.alpha_weight && !plan.alpha_unweight && input_type == output_type;
    plan.input_type = input_type;
    plan.output_type = output_type;
    plan.decode_pixels =
        resampler_select_coder(plan.input_layout_internal, input_type, unscaled).decode;
    plan.encode_pixels =
        resampler_select_coder(plan.output_layout_internal, output_type, unscaled).encode;
}

}  // namespace

bool resampler_update_info_from_resize(resampler_info& plan, const RESAMPLER_RESIZE& record) {
    if (!has_usable_pictures(record)) return false;
    choose_coders(plan, record.input_type, record.output_type);
    plan.input_callback = record.input_callback;
    plan.output_callback = record.output_callback;
    plan.user_data = record.user_data;

    plan.input_stride_bytes =
        record.input_stride_bytes != 0 ? record.input_stride_bytes : input_pitch(record);
    plan.output_stride_bytes =
        record.output_stride_bytes != 0 ? record.output_stride_bytes : output_pitch(record);
    plan.input_data = static_cast<const std::byte*>(record.input_pixels);
    plan.output_data = static_cast<std::byte*>(record.output_pixels);
    if (plan.output_data) {
        plan.output_data += ptrdiff_t{plan.offset_y} * plan.output_stride_bytes +
                            plan.offset_x * plan.channels * resampler_type_size(plan.output_type);
    }
    return true;
}

int32_t resampler_perform_build(RESAMPLER_RESIZE& record, int32_t splits) {
    if (record.samplers || splits <= 0 || !has_usable_pictures(record)) return 0;
    if (!is_known(record.horizontal_filter) || !is_known(record.vertical_filter)) return 0;
    if (!is_known(record.horizontal_edge) || !is_known(record.vertical_edge)) return 0;

    resampler_scale_info columns;
    resampler_scale_info rows;
    int32_t offset_x = record.output_sub_x;
    int32_t offset_y = record.output_sub_y;
    resampler_sampler horizontal;
    resampler_sampler vertical;
    const bool has_axes =
        resampler_calculate_region_transform(columns, record.output_width, offset_x,
                                             record.output_sub_width, record.input_width,
                                             record.input_left, record.input_right) &&
        resampler_calculate_region_transform(rows, record.output_height, offset_y,
                                             record.output_sub_height, record.input_height,
                                             record.input_top, record.input_bottom) &&
        resampler_set_sampler(horizontal, record.horizontal_filter, record.horizontal_kernel,
                              record.horizontal_support, record.horizontal_edge, columns,
                              /*always_gather=*/true, record.user_data) &&
        resampler_set_sampler(vertical, record.vertical_filter, record.vertical_kernel,
                              record.vertical_support, record.vertical_edge, rows,
                              /*always_gather=*/false, record.user_data);
    if (!has_axes) return 0;

    splits = std::clamp(rows.output_size / kMinBandRows, 1, splits);
    record.samplers = resampler_alloc_internal_mem_and_build_samplers(
        horizontal, vertical, record.input_layout, record.output_layout, splits, offset_x, offset_y,
        record.simple_alpha, record.user_data);
    if (!record.samplers) return 0;

    record.splits = splits;
    record.rebuild_needed = false;
    resampler_update_info_from_resize(*record.samplers, record);
    return splits;
}

bool resampler_resize_extended(RESAMPLER_RESIZE& record) {
    if (record.rebuild_needed) record.samplers.reset();
    if (!record.samplers) {
        const bool keep_samplers = std::exchange(record.keep_samplers, true);
        const int32_t splits = resampler_perform_build(record, 1);
        record.keep_samplers = keep_samplers;
        if (splits == 0) return false;
    }

    const resampler_info& plan = *record.samplers;
    if (plan.vertical.scatters()) {
        resampler_vertical_scatter_loop(plan, plan.split_info);
    } else {
        resampler_vertical_gather_loop(plan, plan.split_info);
    }
    if (!record.keep_samplers) record.samplers.reset();
    return true;
}

void* resampler_resize(const void* input, int32_t input_width, int32_t input_height,
                       int32_t input_stride_bytes, void* output, int32_t output_width,
                       int32_t output_height, int32_t output_stride_bytes,
                       resampler_pixel_layout layout, resampler_datatype type, resampler_edge edge,
                       resampler_filter filter) {
    const int32_t pitch = resampler_pitch(output_width, layout, type);
    const int32_t stride = output_stride_bytes != 0 ? output_stride_bytes : pitch;
    if (pitch == 0 || stride < pitch || output_height <= 0) return nullptr;

    void* allocated = output ? nullptr : std::malloc(static_cast<size_t>(stride) * output_height);
    RESAMPLER_RESIZE record{.user_data = &record,
                            .input_pixels = input,
                            .input_width = input_width,
                            .input_height = input_height,
                            .output_pixels = output ? output : allocated,
                            .output_width = output_width,
                            .output_height = output_height,
                            .input_stride_bytes = input_stride_bytes,
                            .output_stride_bytes = output_stride_bytes,
                            .input_layout = layout,
                            .input_type = type,
                            .horizontal_filter = filter,
                            .horizontal_edge = edge};
    if (resampler_resize_extended(record)) return record.output_pixels;
    std::free(allocated);
    return nullptr;
}
