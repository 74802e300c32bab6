#include "resampler/block_layout.h"

#include <algorithm>

namespace {

/// That of a vector, and of what `malloc` returns.
constexpr int64_t kAlignment = 16;

/// Ring entries a multiple of this apart would compete for the same cache sets.
constexpr int64_t kCacheAliasingBytes = 4096;
constexpr int64_t kAntiAliasingBytes = 192;

constexpr int64_t kFloatBytes = sizeof(float);

int64_t align(int64_t bytes) {
    return (bytes + kAlignment - 1) / kAlignment * kAlignment;
}

/// With one float to spare, for the kernels that load one too many.
int64_t row_bytes(size_t floats) {
    return (static_cast<int64_t>(floats) + 1) * kFloatBytes;
}

/// Hands out the places in a block. Its end stops just beyond 32 bits, so no sum can overflow.
class Cursor {
public:
    int64_t end() const { return end_; }

    int64_t reserve(int64_t bytes) {
        const int64_t start = end_;
        end_ = std::min(start + align(bytes), int64_t{INT32_MAX} + 1);
        return start;
    }

    resampler_block_layout::Table reserve(const resampler_table& table) {
        return {reserve(table.contributors_bytes()),
                reserve(table.coefficients_bytes() + kFloatBytes)};
    }

private:
    int64_t end_ = align(sizeof(resampler_info));
};

int64_t ring_entry_bytes(const resampler_info& plan) {
    int64_t bytes = row_bytes(plan.ring_row_floats());
    if (plan.vertical_first) bytes = align(bytes);
    return bytes % kCacheAliasingBytes == 0 ? bytes + kAntiAliasingBytes : bytes;
}

int32_t ring_entries(const resampler_sampler& vertical, int32_t splits) {
    const int32_t under_filter = vertical.filter_pixel_width + 1;
    if (!vertical.scatters()) return under_filter;
    const int32_t tallest_band = (vertical.scale_info.output_size + splits - 1) / splits;
    return std::max(std::min(under_filter, tallest_band), vertical.open_scatter_rows());
}

}  // namespace

std::optional<resampler_block_layout> resampler_lay_out_block(const resampler_info& plan,
                                                              int32_t splits) {
    const resampler_sampler& horizontal = plan.horizontal;
    const resampler_sampler& vertical = plan.vertical;
    const int64_t entry_bytes = ring_entry_bytes(plan);
    if (entry_bytes > INT32_MAX) return std::nullopt;

    resampler_block_layout layout;
    layout.ring_entry_bytes = static_cast<int32_t>(entry_bytes);
    layout.ring_entries = ring_entries(vertical, splits);

    Cursor cursor;
    layout.bands = cursor.reserve(splits * int64_t{sizeof(resampler_per_split_info)});
    layout.decode_buffer = cursor.reserve(row_bytes(plan.input_row_floats()));
    layout.ring_buffer = cursor.reserve(layout.ring_entries * entry_bytes);
    layout.vertical_buffer = cursor.reserve(row_bytes(plan.output_row_floats()));
    layout.band_bytes = cursor.end() - layout.decode_buffer;
    cursor.reserve(layout.band_bytes * (splits - 1));

    const bool same_weights = resampler_have_same_weights(horizontal, vertical);
    if (vertical.scatters() && !same_weights) {
        // It is used up before the first run, so it borrows the bands' buffers if it fits.
        const int64_t first_part = vertical.prescatter.contributors_bytes();
        const int64_t bytes = first_part + vertical.prescatter.coefficients_bytes();
        const int64_t start =
            bytes <= layout.band_bytes * splits ? layout.decode_buffer : cursor.reserve(bytes);
        layout.prescatter = {start, start + first_part};
    }
    layout.horizontal = cursor.reserve(horizontal.table);
    if (vertical.scatters() || !same_weights) layout.vertical = cursor.reserve(vertical.table);
    layout.scratch_row = cursor.reserve(
        std::max(horizontal.filter_pixel_width, vertical.filter_pixel_width) * kFloatBytes);

    if (cursor.end() > INT32_MAX) return std::nullopt;
    layout.block_bytes = static_cast<int32_t>(cursor.end());
    return layout;
}
