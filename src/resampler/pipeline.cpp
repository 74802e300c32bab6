#include "resampler/pipeline.h"

#include <algorithm>
#include <array>
#include <optional>

#include "resampler/filters.h"
#include "resampler/vertical_kernels.h"

namespace {

/// A window of consecutive working rows that slides down the picture.
class Ring {
public:
    Ring(const resampler_info& plan, const resampler_per_split_info& band)
        : entries_(band.ring_buffer),
          entry_floats_(plan.ring_entry_floats()),
          capacity_(plan.ring_entry_count) {}

    int32_t first_scanline() const { return rows_.first; }
    int32_t last_scanline() const { return rows_.last; }
    bool empty() const { return rows_.empty(); }
    bool full() const { return rows_.size() == capacity_; }

    /// Empties the window; `y` is the next row to enter.
    void restart(int32_t y) { rows_ = {y, y - 1}; }

    /// Takes in the next row, and returns its entry.
    float* push() { return entry(++rows_.last); }

    /// Lets the oldest row go. Its entry stays as it is until the next `push`.
    float* pop() {
        float* oldest = entry(rows_.first);
        ++rows_.first;
        if (++begin_index_ == capacity_) begin_index_ = 0;
        return oldest;
    }

    /// Calls `kernel(entries, count, y)` for `rows`, in chunks of `count` rows from row `y` on.
    template <class Kernel>
    void for_each_chunk(resampler_contributors rows, Kernel kernel) const {
        for (int32_t y = rows.first; y <= rows.last; y += kResamplerMaxKernelRows) {
            const int32_t count = std::min(rows.last - y + 1, kResamplerMaxKernelRows);
            std::array<float*, kResamplerMaxKernelRows> chunk;
            for (int32_t i = 0; i < count; ++i) chunk[i] = entry(y + i);
            kernel(chunk.data(), count, y);
        }
    }

private:
    float* entry(int32_t y) const {
        const int32_t index = begin_index_ + (y - rows_.first);
        return entries_ + (index < capacity_ ? index : index - capacity_) * entry_floats_;
    }

    float* entries_;
    size_t entry_floats_;
    int32_t capacity_;
    int32_t begin_index_ = 0;  ///< The entry of the first row.
    resampler_contributors rows_;
};

// The steps of one row.

/// Where input pixel `x` lies in a working row.
float* pixel_at(const resampler_info& plan, float* row, int32_t x) {
    return row + plan.floats_in(x - plan.scanline_extents.conservative.first);
}

void decode_span(const resampler_info& plan, const resampler_span& span, int32_t y, float* row) {
    const int32_t count = span.size() * plan.channels;
    const ptrdiff_t pixel_bytes = plan.channels * resampler_type_size(plan.input_type);
    const std::byte* input_row =
        plan.input_data ? plan.input_data + ptrdiff_t{y} * plan.input_stride_bytes : nullptr;

    // Each step finds its input at the end of the span's room, and widens it towards the start.
    float* end = pixel_at(plan, row, span.last + 1);
    const void* pixels =
        plan.input_callback
            ? plan.input_callback(reinterpret_cast<std::byte*>(end) - span.size() * pixel_bytes,
                                  input_row, span.size(), span.input_offset, y, plan.user_data)
            : input_row + span.input_offset * pixel_bytes;
    plan.decode_pixels(end - count, count, pixels);
    if (plan.alpha_weight) plan.alpha_weight(pixel_at(plan, row, span.first), count);
}

/// Makes a working row of input row `y`, which may lie beyond the border.
void resampler_decode_scanline(const resampler_info& plan, int32_t y, float* row) {
    const resampler_extents& extents = plan.scanline_extents;
    y = resampler_apply_edge(plan.vertical.edge, y, plan.vertical.scale_info.input_size);
    for (const resampler_span& span : extents.spans) {
        if (!span.empty()) decode_span(plan, span, y, row);
    }

    const int32_t width = plan.horizontal.scale_info.input_size;
    const auto copy_pixels = [&](int32_t from, int32_t count, int32_t to) {
        if (count == 0) return;
        std::copy_n(pixel_at(plan, row, from), plan.floats_in(count), pixel_at(plan, row, to));
    };
    copy_pixels(width - extents.margin_left, extents.margin_left, -extents.margin_left);
    copy_pixels(0, extents.margin_right, width);
}

void resampler_horizontal_pass(const resampler_info& plan, float* output, const float* input) {
    if (plan.horizontal_gather) {
        plan.horizontal_gather(output, input, plan.scanline_extents.conservative.first,
                               plan.horizontal.table);
    } else {
        std::copy_n(input, plan.output_row_floats(), output);
    }
}

/// Takes input row `y` through all that comes before the vertical pass, into `row`.
void prepare_row(const resampler_info& plan, const resampler_per_split_info& band, int32_t y,
                 float* row) {
    if (plan.vertical_first) {
        resampler_decode_scanline(plan, y, row);
    } else {
        resampler_decode_scanline(plan, y, band.decode_buffer);
        resampler_horizontal_pass(plan, row, band.decode_buffer);
    }
}

/// Takes `row` through all that comes after the vertical pass, into output row `y`.
void finish_row(const resampler_info& plan, const resampler_per_split_info& band, int32_t y,
                float* row) {
    if (plan.vertical_first) {
        resampler_horizontal_pass(plan, band.vertical_buffer, row);
        row = band.vertical_buffer;
    }
    const int32_t width = plan.horizontal.scale_info.output_size;
    const int32_t count = width * plan.channels;
    if (plan.alpha_unweight) plan.alpha_unweight(row, count);
    if (plan.output_callback) {
        plan.encode_pixels(row, count, row);
        plan.output_callback(row, width, y, plan.user_data);
    } else {
        plan.encode_pixels(plan.output_data + ptrdiff_t{y} * plan.output_stride_bytes, count, row);
    }
}

/// The band's buffer that is as wide as the rows in its ring.
float* ring_sized_buffer(const resampler_info& plan, const resampler_per_split_info& band) {
    return plan.vertical_first ? band.decode_buffer : band.vertical_buffer;
}

// Gathering.

/// Slides the ring until it holds the input rows `rows`.
void fetch_rows(const resampler_info& plan, const resampler_per_split_info& band, Ring& ring,
                resampler_contributors rows) {
    // Trimmed or mirrored taps can start above those of the output row before.
    if (ring.empty() || rows.first < ring.first_scanline()) ring.restart(rows.first);
    while (ring.last_scanline() < rows.last) {
        if (ring.full()) ring.pop();
        float* entry = ring.push();
        prepare_row(plan, band, ring.last_scanline(), entry);
    }
}

void resampler_vertical_pass(const resampler_info& plan, const Ring& ring,
                             resampler_contributors rows, const float* taps, float* sum) {
    ring.for_each_chunk(rows, [&](float* const* entries, int32_t count, int32_t y) {
        const resampler_gather_kernels& kernels =
            y == rows.first ? resampler_vertical_gathers : resampler_vertical_gathers_continues;
        kernels[count - 1](sum, taps + (y - rows.first), entries, plan.ring_row_floats());
    });
}

// Scattering.

void resampler_encode_first_scanline_from_scatter(const resampler_info& plan,
                                                  const resampler_per_split_info& band,
                                                  Ring& ring) {
    const int32_t y = ring.first_scanline();
    finish_row(plan, band, y, ring.pop());
}

/// Slides the ring on to output row `last`, finishing the rows that drop out of it. New rows above
/// `first_fed` have been passed over by the input, and start as zeros.
void open_rows(const resampler_info& plan, const resampler_per_split_info& band, Ring& ring,
               int32_t first_fed, int32_t last) {
    while (ring.last_scanline() < last) {
        if (ring.full()) resampler_encode_first_scanline_from_scatter(plan, band, ring);
        float* entry = ring.push();
        if (ring.last_scanline() < first_fed) std::fill_n(entry, plan.ring_row_floats(), 0.0F);
    }
}

/// Adds `source` to the output rows `rows`, or stores it in those that it is the first to feed.
void scatter_row(const resampler_info& plan, const resampler_per_split_info& band, Ring& ring,
                 resampler_contributors rows, const float* taps, const float* source) {
    const auto spread = [&](const resampler_scatter_kernels& kernels, resampler_contributors part) {
        ring.for_each_chunk(part, [&](float* const* entries, int32_t count, int32_t y) {
            kernels[count - 1](entries, taps + (y - rows.first), source, plan.ring_row_floats());
        });
    };
    const int32_t last_begun = ring.last_scanline();
    open_rows(plan, band, ring, rows.first, rows.last);
    spread(resampler_vertical_scatter_blends, rows.intersection({rows.first, last_begun}));
    spread(resampler_vertical_scatter_sets, rows.intersection({last_begun + 1, rows.last}));
}

}  // namespace

void resampler_vertical_gather_loop(const resampler_info& plan,
                                    std::span<resampler_per_split_info> bands) {
    const resampler_per_split_info& band = bands.front();
    const resampler_table& table = plan.vertical.table;
    float* sum = ring_sized_buffer(plan, band);
    Ring ring(plan, band);
    for (int32_t y = band.start_output_y; y < bands.back().end_output_y; ++y) {
        const resampler_contributors rows = table.contributors[y];
        if (rows.empty()) {
            std::fill_n(sum, plan.ring_row_floats(), 0.0F);
        } else {
            fetch_rows(plan, band, ring, rows);
            resampler_vertical_pass(plan, ring, rows, table.row(y), sum);
        }
        finish_row(plan, band, y, sum);
    }
}

void resampler_vertical_scatter_loop(const resampler_info& plan,
                                     std::span<resampler_per_split_info> bands) {
    resampler_per_split_info& band = bands.front();
    const resampler_table& table = plan.vertical.table;
    const int32_t end = bands.back().end_output_y;
    float* source = ring_sized_buffer(plan, band);
    Ring ring(plan, band);
    ring.restart(band.start_output_y);

    std::optional<int32_t> last_used;
    for (int32_t y = band.start_input_y; y < bands.back().end_input_y; ++y) {
        const int32_t entry = y + plan.vertical.filter_pixel_margin;
        const resampler_contributors fed = table.contributors[entry];
        const resampler_contributors rows = fed.intersection({ring.first_scanline(), end - 1});
        if (rows.empty()) continue;
        if (!last_used) band.start_input_y = y;
        last_used = y;
        prepare_row(plan, band, y, source);
        scatter_row(plan, band, ring, rows, table.row(entry) + (rows.first - fed.first), source);
    }
    open_rows(plan, band, ring, end, end - 1);
    while (!ring.empty()) resampler_encode_first_scanline_from_scatter(plan, band, ring);

    const int32_t input_end = last_used.value_or(band.start_input_y) + 1;
    for (resampler_per_split_info& each : bands) {
        each.end_input_y = std::min(each.end_input_y, input_end);
    }
}
