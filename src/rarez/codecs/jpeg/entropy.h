#pragma once

#include <cstdint>

#include "rarez/codecs/jpeg/frame.h"
#include "rarez/codecs/jpeg/input.h"
#include "rarez/codecs/jpeg/markers.h"

namespace rarez::jpeg {

/// Turns the Huffman-coded data of one scan into coefficients (T.81 Annexes F and G), and reads
/// the restart markers between its intervals.
class EntropyDecoder {
public:
    EntropyDecoder(Input& input, MarkerReader& markers, const Tables& tables, Frame& frame)
        : bits_(input), markers_(markers), tables_(tables), frame_(frame) {}

    /// Starts the data that follows the header of `scan`, which must outlive the decoding.
    void begin(const Scan& scan);

    /// One MCU of a sequential scan, dequantised, into the blocks of the frame's MCU (64
    /// coefficients in natural order each), which must be zero. `counts` receives each block's
    /// zig-zag count: the positions from it on are zero.
    bool decodeMcu(int16_t* blocks, uint8_t* counts);

    /// A whole progressive scan, into the components' coefficients.
    bool decodeProgressiveScan();

private:
    /// Reads the restart marker when an interval has ended.
    bool restartIfDue();
    /// Reads the next restart marker, and starts the next interval.
    bool process_restart();

    /// Runs `decodeBlock(component, block)` over the blocks of the scan, MCU after MCU.
    template <class DecodeBlock>
    bool decode_scan(DecodeBlock decodeBlock);

    bool decode_block_dc_first(Component& component, int16_t* block);
    bool decode_block_dc_refine(int16_t* block);
    bool decode_block_ac_first(const Component& component, int16_t* block);
    bool decode_block_ac_refine(const Component& component, int16_t* block);

    BitReader bits_;
    MarkerReader& markers_;
    const Tables& tables_;
    Frame& frame_;
    const Scan* scan_ = nullptr;
    int restartInterval_ = 0;
    int restartsLeft_ = 0;
    int nextRestart_ = 0;
    int endOfBandRun_ = 0;  ///< blocks still to skip, or to refine without new coefficients
};

}  // namespace rarez::jpeg
