#pragma once

#include <cstdint>
#include <optional>

#include "resampler/plan.h"

/// Where each part lies in a plan's block, in bytes from its start. The plan itself comes first,
/// and every part is aligned for vectors.
struct resampler_block_layout {
    struct Table {
        int64_t contributors = 0;
        int64_t coefficients = 0;
    };

    int64_t bands = 0;
    int64_t decode_buffer = 0;  ///< These three are the first band's.
    int64_t ring_buffer = 0;
    int64_t vertical_buffer = 0;
    int64_t band_bytes = 0;  ///< From one band's buffers to the next one's.
    Table prescatter;
    Table horizontal;
    Table vertical;
    int64_t scratch_row = 0;  ///< Room for the taps of one output pixel.

    int32_t ring_entry_bytes = 0;
    int32_t ring_entries = 0;
    int32_t block_bytes = 0;
};

/// Measures the block for a plan whose samplers, channels and pass order are settled.
/// Gives nothing if its size does not fit 32 bits.
std::optional<resampler_block_layout> resampler_lay_out_block(const resampler_info& plan,
                                                              int32_t splits);
