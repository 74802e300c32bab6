#include "resampler/plan.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <type_traits>

#include "resampler/block_layout.h"
#include "resampler/coefficients.h"
#include "resampler/pass_order.h"

namespace {

/// Follows each input row, so that a kernel that loads one float too many finds an ordinary one.
constexpr float kRowSentinel = 9999.0F;

void choose_alpha_routines(resampler_info& plan, bool simple_alpha) {
    const resampler_internal_pixel_layout from = plan.input_layout_internal;
    const resampler_internal_pixel_layout to = plan.output_layout_internal;
    if (plan.channels == 3 && from != to) {
        // On whichever side the rows are shorter.
        const bool shrinks = plan.horizontal.scale_info.scale < 1.0F;
        (shrinks ? plan.alpha_unweight : plan.alpha_weight) = resampler_simple_flip_3ch;
        return;
    }
    if (plan.is_point_sampled()) return;

    const bool straight_in = resampler_has_straight_alpha(from);
    const bool straight_out = resampler_has_straight_alpha(to);
    const bool four = plan.channels == 4;
    if (straight_in && straight_out && !simple_alpha) {
        plan.effective_channels = 2 * plan.channels - 1;
        plan.alpha_weight =
            four ? resampler_fancy_alpha_weight_4ch : resampler_fancy_alpha_weight_2ch;
        plan.alpha_unweight =
            four ? resampler_fancy_alpha_unweight_4ch : resampler_fancy_alpha_unweight_2ch;
        return;
    }
    if (straight_in && (straight_out || resampler_is_premultiplied(to))) {
        plan.alpha_weight =
            four ? resampler_simple_alpha_weight_4ch : resampler_simple_alpha_weight_2ch;
    }
    if (straight_out && (straight_in || resampler_is_premultiplied(from))) {
        plan.alpha_unweight =
            four ? resampler_simple_alpha_unweight_4ch : resampler_simple_alpha_unweight_2ch;
    }
}

template <class T>
T* at(resampler_info& plan, int64_t offset) {
    return reinterpret_cast<T*>(reinterpret_cast<std::byte*>(&plan) + offset);
}

void place(resampler_table& table, resampler_info& plan, resampler_block_layout::Table where) {
    table.contributors = at<resampler_contributors>(plan, where.contributors);
    table.coefficients = at<float>(plan, where.coefficients);
}

/// True if the output pixels are the working row's own, from its first on.
bool copies_row(const resampler_sampler& sampler) {
    if (sampler.filter != RESAMPLER_FILTER_POINT || sampler.scale_info.scale != 1.0F) return false;
    for (int32_t n = 0; n < sampler.table.contributor_count; ++n) {
        const int32_t pixel = sampler.conservative.first + n;
        if (sampler.table.contributors[n] != resampler_contributors{pixel, pixel}) return false;
    }
    return true;
}

void build_horizontal(resampler_info& plan, const resampler_block_layout& layout, void* user_data) {
    resampler_sampler& sampler = plan.horizontal;
    place(sampler.table, plan, layout.horizontal);
    resampler_calculate_filters(sampler, nullptr, at<float>(plan, layout.scratch_row), user_data);
    plan.scanline_extents = resampler_get_extents(sampler);

    // An axis without any tap gets one weight of zero for each pixel.
    const int32_t widest = std::max(sampler.extent_info.widest, 1);
    resampler_pack_coefficients(sampler.table, widest, sampler.conservative.last);
    if (!copies_row(sampler)) {
        plan.horizontal_gather =
            resampler_select_horizontal_kernel(plan.effective_channels, widest);
    }
}

void build_vertical(resampler_info& plan, const resampler_block_layout& layout, void* user_data) {
    resampler_sampler& sampler = plan.vertical;
    const bool same_weights = resampler_have_same_weights(plan.horizontal, sampler);
    if (same_weights && !sampler.scatters()) {
        sampler = plan.horizontal;
    } else {
        place(sampler.table, plan, layout.vertical);
        place(sampler.prescatter, plan, layout.prescatter);
        resampler_calculate_filters(sampler, same_weights ? &plan.horizontal : nullptr,
                                    at<float>(plan, layout.scratch_row), user_data);
    }
    const int32_t fewest = sampler.scatters() ? sampler.open_scatter_rows() : 1;
    plan.ring_entry_count =
        std::clamp(sampler.extent_info.widest, fewest, plan.ring_entries_allocated);
}

/// Kernels read columns that are never decoded, with weights of zero, so all must be finite.
void clear_input_rows(const resampler_info& plan, const resampler_per_split_info& band) {
    const auto clear = [floats = plan.input_row_floats()](float* row) {
        std::fill_n(row, floats, 0.0F);
        row[floats] = kRowSentinel;
    };
    clear(band.decode_buffer);
    if (!plan.vertical_first) return;
    for (int32_t entry = 0; entry < plan.ring_entry_count; ++entry) {
        clear(band.ring_buffer + entry * plan.ring_entry_floats());
    }
}

void build_bands(resampler_info& plan, const resampler_block_layout& layout, int32_t splits) {
    const resampler_scale_info& rows = plan.vertical.scale_info;
    const int32_t margin = plan.vertical.filter_pixel_margin;
    auto* bands = at<resampler_per_split_info>(plan, layout.bands);
    for (int32_t i = 0; i < splits; ++i) {
        const int64_t offset = i * layout.band_bytes;
        const int32_t y = i == 0 ? 0 : bands[i - 1].end_output_y;
        new (bands + i) resampler_per_split_info{
            .decode_buffer = at<float>(plan, layout.decode_buffer + offset),
            .ring_buffer = at<float>(plan, layout.ring_buffer + offset),
            .vertical_buffer = at<float>(plan, layout.vertical_buffer + offset),
            .start_output_y = y,
            .end_output_y = y + (rows.output_size - y) / (splits - i),
            .start_input_y = -margin,
            .end_input_y = rows.input_size + margin};
        clear_input_rows(plan, bands[i]);
    }
    plan.split_info = {bands, static_cast<size_t>(splits)};
}

}  // namespace

void resampler_plan_deleter::operator()(resampler_info* plan) const {
    static_assert(std::is_trivially_destructible_v<resampler_info>);
    std::free(plan);
}

resampler_plan resampler_alloc_internal_mem_and_build_samplers(
    const resampler_sampler& horizontal, const resampler_sampler& vertical,
    resampler_pixel_layout input_layout, resampler_pixel_layout output_layout, int32_t splits,
    int32_t offset_x, int32_t offset_y, bool simple_alpha, void* user_data) {
    const int32_t channels = resampler_pixel_channels(input_layout);
    if (channels != resampler_pixel_channels(output_layout)) return nullptr;

    resampler_info draft;
    draft.horizontal = horizontal;
    draft.vertical = vertical;
    draft.input_layout_internal = resampler_pixel_layout_convert_public_to_internal(input_layout);
    draft.output_layout_internal = resampler_pixel_layout_convert_public_to_internal(output_layout);
    draft.channels = draft.effective_channels = channels;
    draft.offset_x = offset_x;
    draft.offset_y = offset_y;
    choose_alpha_routines(draft, simple_alpha);
    draft.vertical_first =
        resampler_is_vertical_first_cheaper(horizontal, vertical, draft.effective_channels);

    const std::optional<resampler_block_layout> layout = resampler_lay_out_block(draft, splits);
    void* block = layout ? std::malloc(layout->block_bytes) : nullptr;
    if (!block) return nullptr;

    resampler_plan plan(new (block) resampler_info(draft));
    plan->block_bytes = layout->block_bytes;
    plan->ring_entry_bytes = layout->ring_entry_bytes;
    plan->ring_entries_allocated = layout->ring_entries;
    build_horizontal(*plan, *layout, user_data);
    build_vertical(*plan, *layout, user_data);
    build_bands(*plan, *layout, splits);
    return plan;
}
