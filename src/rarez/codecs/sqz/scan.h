#pragma once

#include <array>
#include <cstdint>

#include "rarez/codecs/sqz/sqz.h"

namespace rarez::sqz {

/// The order in which a subband lists its positions. Every order visits each position of a
/// width x height rectangle once, beginning at (0, 0).
struct SQZ_scan_context_t {
    // Raster, the plainest order, needs no state: rows top to bottom, each left to right.

    /// Snake: bands of rows, each cut into blocks; bands, blocks, rows of a block and pixels of a
    /// row turn about, so that each step goes to a neighbour.
    struct Snake {
        uint32_t blockWidth, lastBlockWidth, blockColumns;
        uint32_t bandHeight, lastBandHeight, bands;
        uint32_t band = 0, column = 0, row = 0, step = 0;  ///< counters, in the order of the walk
    };

    /// Morton: squares of 2^c x 2^c in Z order, one after the other along the longer side.
    struct Morton {
        uint32_t squareBits;  ///< c
        uint64_t counter, end;
    };

    /// Hilbert: the generalised Hilbert curve of a rectangle, by a stack of pending frames.
    struct Hilbert {
        struct Frame {
            int32_t x, y, ax, ay, bx, by;  ///< origin, major and minor direction
        };
        static constexpr int kMaxFrames = 32;
        std::array<Frame, kMaxFrames> frames;
        int pending;
        int32_t stepX, stepY;  ///< along the line being walked
        uint32_t lineLeft;
    };

    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t x = 0;
    uint32_t y = 0;
    bool (*next)(SQZ_scan_context_t& scan) = nullptr;
    // Only the state of the order that `next` walks is in use.
    Snake snake{};
    Morton morton{};
    Hilbert hilbert{};
};

/// Starts a scan at (0, 0). The rectangle must not be empty. 0, or -2 for an unknown order.
int SQZ_scan_init(SQZ_scan_context_t& scan, ScanOrder order, uint32_t width, uint32_t height);

// Each moves to the next position; false when there is none.
bool SQZ_scan_raster(SQZ_scan_context_t& scan);
bool SQZ_scan_snake(SQZ_scan_context_t& scan);
bool SQZ_scan_morton(SQZ_scan_context_t& scan);
bool SQZ_scan_hilbert(SQZ_scan_context_t& scan);

}  // namespace rarez::sqz
