#pragma once

#include <array>
#include <cstdint>

#include "rarez/codecs/jpeg/status.h"
#include "rarez/types.h"

namespace rarez::jpeg {

inline constexpr int kMaxComponents = 4;
/// The most blocks in the MCU of an interleaved scan.
inline constexpr int kMaxMcuBlocks = 10;
inline constexpr int kMaxSide = 16384;

/// The sampling layouts that the decoder takes: grey, or luma with these factors (horizontal x
/// vertical) and both chroma components at 1x1.
enum class Layout { grey, h1v1, h2v1, h1v2, h2v2 };

/// The coefficients of one component of a progressive frame: 64 in natural order for each block of
/// the whole MCU grid, row after row, the DC term first.
struct coeff_buf {
    Buffer<int16_t> data;
    int blocksAcross = 0;

    int16_t* block(int x, int y) { return data.data() + (size_t(y) * blocksAcross + x) * 64; }
};

/// Zeroed coefficients for `blocksAcross` by `blocksDown` blocks; no data when the heap refuses.
inline coeff_buf coeff_buf_open(int blocksAcross, int blocksDown) {
    const size_t blocks = size_t(blocksAcross) * size_t(blocksDown);
    return {Buffer<int16_t>::allocateZeroed(blocks * 64), blocksAcross};
}

struct Component {
    uint8_t id = 0;
    uint8_t horizontal = 1;  ///< sampling factors
    uint8_t vertical = 1;
    uint8_t quantizationTable = 0;
    int blocksAcross = 0;  ///< that the component's own samples cover
    int blocksDown = 0;
    int lastDC = 0;
    uint8_t dcTable = 0;  ///< slots of the Huffman tables in the current scan
    uint8_t acTable = 0;
    coeff_buf coefficients;  ///< of a progressive frame

    int16_t* block(int x, int y) { return coefficients.block(x, y); }
};

struct Frame {
    int width = 0;
    int height = 0;
    bool progressive = false;
    int componentCount = 0;
    std::array<Component, kMaxComponents> components;

    Layout layout = Layout::grey;
    int mcuWidth = 8;  ///< in pixels
    int mcuHeight = 8;
    int mcusAcross = 0;
    int mcusDown = 0;
    int blocksPerMcu = 1;  ///< 1, 3, 4 or 6: the luma blocks first, then one for each chroma

    /// Checks the sampling, and derives the MCU geometry.
    Status setUp();

    /// The index in the MCU of the component's first block.
    int firstBlockOf(int component) const {
        return component == 0 ? 0 : blocksPerMcu - 3 + component;
    }
};

struct Scan {
    int componentCount = 0;
    std::array<uint8_t, kMaxComponents> components{};  ///< frame indices, in the scan's order
    int spectralStart = 0;
    int spectralEnd = 63;
    int approximationHigh = 0;
    int approximationLow = 0;

    int mcusAcross = 0;
    int mcusDown = 0;
    int blocksPerMcu = 0;
    /// For each block of the MCU, in the order of the data: its component, its index in the
    /// frame's MCU, and its offset in blocks within the component's part of the MCU.
    struct Block {
        uint8_t component;
        uint8_t slot;
        uint8_t x;
        uint8_t y;
    };
    std::array<Block, kMaxMcuBlocks> blocks{};

    /// The MCU geometry of the scan: one block per MCU when it holds one component, else the
    /// frame's MCUs.
    void calc_mcu_block_order(const Frame& frame);
};

}  // namespace rarez::jpeg
