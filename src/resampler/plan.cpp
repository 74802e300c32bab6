#include "resampler/plan.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <type_traits>

#include "resampler/coefficients.h"
#include "resampler/pass_order.h"

namespace {

/// That of a vector, and of what `malloc` returns.
constexpr int64_t kAlignment = 16;

/// Ring entries a multiple of this apart would compete for the same cache sets.
constexpr int64_t kCacheAliasingBytes = 4096;
constexpr int64_t kAntiAliasingBytes = 192;

/// Follows each input row, so that a kernel that loads one float too many finds an ordinary one.
constexpr float kRowSentinel = 9999.0F;

int64_t align(int64_t bytes) {
    return (bytes + kAlignment - 1) / kAlignment * kAlignment;
}

int64_t bytes_with_spare_float(size_t floats) {
    return static_cast<int64_t>((floats + 1) * sizeof(float));
}

// Choices that need no memory.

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

/// True if both axes get the same weights, which are then computed once.
bool have_same_weights(const resampler_sampler& a, const resampler_sampler& b) {
    const resampler_scale_info& x = a.scale_info;
    const resampler_scale_info& y = b.scale_info;
    return a.kernel == b.kernel && a.support == b.support && a.edge == b.edge &&
           x.input_size == y.input_size && x.output_size == y.output_size &&
           std::abs(x.scale - y.scale) <= kResamplerSmall &&
           std::abs(x.shift - y.shift) <= kResamplerSmall;
}

/// The output rows that are unfinished at one time while input rows are scattered.
int32_t open_scatter_rows(const resampler_sampler& vertical) {
    return std::min(vertical.table.coefficient_width + 1, vertical.scale_info.output_size);
}

/// False if an entry would outgrow 32 bits.
bool size_ring(resampler_info& plan, int32_t splits) {
    int64_t entry_bytes = bytes_with_spare_float(plan.ring_row_floats());
    if (plan.vertical_first) entry_bytes = align(entry_bytes);
    if (entry_bytes % kCacheAliasingBytes == 0) entry_bytes += kAntiAliasingBytes;
    if (entry_bytes > INT32_MAX) return false;
    plan.ring_entry_bytes = static_cast<int32_t>(entry_bytes);

    const resampler_sampler& vertical = plan.vertical;
    int32_t entries = vertical.filter_pixel_width + 1;
    if (vertical.scatters()) {
        const int32_t tallest_band = (vertical.scale_info.output_size + splits - 1) / splits;
        entries = std::max(std::min(entries, tallest_band), open_scatter_rows(vertical));
    }
    plan.ring_entries_allocated = entries;
    return true;
}

// The block.

/// Where each part lies in the block, in bytes from its start. The plan itself comes first.
class BlockLayout {
public:
    struct Table {
        int64_t contributors = 0;
        int64_t coefficients = 0;
    };

    BlockLayout(const resampler_info& plan, int32_t splits) {
        const resampler_sampler& vertical = plan.vertical;
        const bool same_weights = have_same_weights(plan.horizontal, vertical);
        bands = reserve(splits * int64_t{sizeof(resampler_per_split_info)});

        decode_buffer = reserve(bytes_with_spare_float(plan.input_row_floats()));
        ring_buffer = reserve(int64_t{plan.ring_entries_allocated} * plan.ring_entry_bytes);
        vertical_buffer = reserve(bytes_with_spare_float(plan.output_row_floats()));
        band_bytes = bytes_ - decode_buffer;
        reserve(band_bytes * (splits - 1));

        if (vertical.scatters() && !same_weights) {
            // It is used up before the first run, so it borrows the bands' buffers if it fits.
            const int64_t first_part = vertical.prescatter.contributors_bytes();
            const int64_t size = first_part + vertical.prescatter.coefficients_bytes();
            const int64_t start = size <= band_bytes * splits ? decode_buffer : reserve(size);
            prescatter = {start, start + first_part};
        }
        horizontal_table = reserve(plan.horizontal.table);
        if (vertical.scatters() || !same_weights) vertical_table = reserve(vertical.table);

        const int32_t widest_row =
            std::max({plan.horizontal.table.coefficient_width, vertical.table.coefficient_width,
                      vertical.prescatter.coefficient_width});
        scratch_row = reserve(widest_row * int64_t{sizeof(float)});
    }

    /// More than `INT32_MAX` if the parts do not fit 32 bits; their places then mean nothing.
    int64_t bytes() const { return bytes_; }

    int64_t bands = 0;
    int64_t decode_buffer = 0;  ///< These three are the first band's.
    int64_t ring_buffer = 0;
    int64_t vertical_buffer = 0;
    int64_t band_bytes = 0;  ///< From one band's buffers to the next one's.
    Table prescatter;
    Table horizontal_table;
    Table vertical_table;
    int64_t scratch_row = 0;

private:
    int64_t reserve(int64_t size) {
        const int64_t start = bytes_;
        bytes_ = std::min(start + align(size), int64_t{INT32_MAX} + 1);
        return start;
    }

    Table reserve(const resampler_table& table) {
        return {reserve(table.contributors_bytes()),
                reserve(table.coefficients_bytes() + int64_t{sizeof(float)})};
    }

    int64_t bytes_ = align(sizeof(resampler_info));
};

template <class T>
T* at(resampler_info& plan, int64_t offset) {
    return reinterpret_cast<T*>(reinterpret_cast<std::byte*>(&plan) + offset);
}

void place(resampler_table& table, resampler_info& plan, BlockLayout::Table where) {
    table.contributors = at<resampler_contributors>(plan, where.contributors);
    table.coefficients = at<float>(plan, where.coefficients);
}

// Filling the block.

/// True if the output pixels are the working row's own, from its first on.
bool copies_row(const resampler_sampler& sampler) {
    if (sampler.filter != RESAMPLER_FILTER_POINT || sampler.scale_info.scale != 1.0F) return false;
    for (int32_t n = 0; n < sampler.table.contributor_count; ++n) {
        const int32_t pixel = sampler.conservative.first + n;
        if (sampler.table.contributors[n] != resampler_contributors{pixel, pixel}) return false;
    }
    return true;
}

void build_horizontal(resampler_info& plan, const BlockLayout& layout, void* user_data) {
    resampler_sampler& sampler = plan.horizontal;
    place(sampler.table, plan, layout.horizontal_table);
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

void build_vertical(resampler_info& plan, const BlockLayout& layout, void* user_data) {
    resampler_sampler& sampler = plan.vertical;
    const bool same_weights = have_same_weights(plan.horizontal, sampler);
    if (same_weights && !sampler.scatters()) {
        sampler = plan.horizontal;
    } else {
        place(sampler.table, plan, layout.vertical_table);
        place(sampler.prescatter, plan, layout.prescatter);
        resampler_calculate_filters(sampler, same_weights ? &plan.horizontal : nullptr,
                                    at<float>(plan, layout.scratch_row), user_data);
    }
    const int32_t fewest = sampler.scatters() ? open_scatter_rows(sampler) : 1;
    plan.ring_entry_count =
        std::clamp(sampler.extent_info.widest, fewest, plan.ring_entries_allocated);
}

/// Kernels read columns that are never decoded, with weights of zero, so all must be finite.
void clear_input_row(const resampler_info& plan, float* row) {
    *std::fill_n(row, plan.input_row_floats(), 0.0F) = kRowSentinel;
}

void build_bands(resampler_info& plan, const BlockLayout& layout, int32_t splits) {
    const resampler_scale_info& rows = plan.vertical.scale_info;
    const int32_t margin = plan.vertical.filter_pixel_margin;
    auto* bands = at<resampler_per_split_info>(plan, layout.bands);
    for (int32_t i = 0, y = 0; i < splits; y = bands[i++].end_output_y) {
        const int64_t offset = i * layout.band_bytes;
        new (bands + i) resampler_per_split_info{
            .decode_buffer = at<float>(plan, layout.decode_buffer + offset),
            .ring_buffer = at<float>(plan, layout.ring_buffer + offset),
            .vertical_buffer = at<float>(plan, layout.vertical_buffer + offset),
            .start_output_y = y,
            .end_output_y = y + (rows.output_size - y) / (splits - i),
            .start_input_y = -margin,
            .end_input_y = rows.input_size + margin};

        clear_input_row(plan, bands[i].decode_buffer);
        if (!plan.vertical_first) continue;
        const size_t entry_floats = plan.ring_entry_bytes / sizeof(float);
        for (int32_t entry = 0; entry < plan.ring_entry_count; ++entry) {
            clear_input_row(plan, bands[i].ring_buffer + entry * entry_floats);
        }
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
    if (!size_ring(draft, splits)) return nullptr;

    const BlockLayout layout(draft, splits);
    if (layout.bytes() > INT32_MAX) return nullptr;
    draft.block_bytes = static_cast<int32_t>(layout.bytes());
    void* block = std::malloc(draft.block_bytes);
    if (!block) return nullptr;

    resampler_plan plan(new (block) resampler_info(draft));
    build_horizontal(*plan, layout, user_data);
    build_vertical(*plan, layout, user_data);
    build_bands(*plan, layout, splits);
    return plan;
}
