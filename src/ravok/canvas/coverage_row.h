#pragma once

#include <bit>
#include <cstdint>

#include "ravok/canvas/fixed_point.h"
#include "ravok/core/vec.h"
#include "ravok/cpu/simd.h"

namespace ravok {

/// The coverage of a pixel that lies wholly inside one winding of a path.
constexpr int32_t kFullCoverage = 32768;

/// What one subpixel of an edge's height adds to every pixel on its right.
constexpr int32_t kCoveragePerSubpixel = kFullCoverage / kSubpixels;

/// A cell is the pixels that one vector holds.
constexpr int32_t kCellPixels = 4;

/// The unit of an edge's `dy`: subpixels down for each subpixel across.
constexpr int64_t fpDYScale = int64_t{1} << 30;

/// The signed coverage of one row of pixels, stored as each pixel's difference from the one on
/// its left. Only cells that an edge has touched need summing: between them lie spans of constant
/// coverage. Sums wrap, so no number of windings is an error.
class CoverageRow {
public:
    /// Prepares for edges between the pixel borders `left` and `right`, both included.
    void setColumns(int32_t left, int32_t right);

    /// Adds `coverage` to the pixel in `column` and to all on its right.
    void depositRun(int32_t column, int64_t coverage) {
        if (coverage == 0) return;
        mark(column);
        add(column, coverage);
    }

    /// Adds to each pixel its area on the right of an edge that crosses this row from `fromX` to
    /// `toX` over `height` subpixels. Both `height` and `dy` carry the sign of the winding.
    void depositEdge(int32_t fromX, int32_t toX, int32_t height, int64_t dy);

    /// Reports the row from left to right, in whole cells, and leaves it empty:
    ///     span(int32_t begin, int32_t end, int32_t coverage)
    ///     cell(int32_t x, simd::I32x4 coverages)
    template <class SpanVisitor, class CellVisitor>
    void walk(SpanVisitor span, CellVisitor cell);

private:
    static constexpr uint32_t kCellsPerWord = 64;
    static constexpr uint32_t kPixelsPerWord = kCellsPerWord * kCellPixels;

    void add(int32_t column, int64_t amount) {
        deltas_[column] = static_cast<int32_t>(deltas_[column] + amount);
    }

    void mark(uint32_t column) {
        cellMask_[column / kPixelsPerWord] |= uint64_t{1} << (column / kCellPixels % kCellsPerWord);
    }

    void depositAcrossColumns(int32_t leftX, int32_t rightX, int32_t height, int64_t dy);

    /// The column of the first marked cell from `x` on, or `x1_`.
    int32_t nextMarkedCell(int32_t x) const;

    Vec<int32_t> deltas_;
    Vec<uint64_t> cellMask_;  ///< Deltas lie in marked cells, or in the cell after a marked one.
    int32_t x0_ = 0;          ///< The columns to walk, rounded outward to whole cells.
    int32_t x1_ = 0;
};

inline int32_t CoverageRow::nextMarkedCell(int32_t x) const {
    for (auto column = static_cast<uint32_t>(x); column < static_cast<uint32_t>(x1_);) {
        const uint32_t word = column / kPixelsPerWord;
        const uint64_t ahead = cellMask_[word] >> (column / kCellPixels % kCellsPerWord);
        if (ahead != 0) return static_cast<int32_t>(column) + std::countr_zero(ahead) * kCellPixels;
        column = (word + 1) * kPixelsPerWord;
    }
    return x1_;
}

template <class SpanVisitor, class CellVisitor>
void CoverageRow::walk(SpanVisitor span, CellVisitor cell) {
    using namespace simd;
    int32_t* const deltas = deltas_.data();
    const int32_t end = x1_;
    U32x4 running{};  // the coverage on the left of x, in every lane

    for (int32_t x = x0_; x < end;) {
        const int32_t marked = nextMarkedCell(x);
        if (x < marked) span(x, marked, static_cast<int32_t>(running[0]));
        for (x = marked; x < end; x += kCellPixels) {
            auto sums = load<U32x4>(deltas + x);
            if (x != marked && !any(sums != 0)) break;
            store(deltas + x, U32x4{});
            sums += shuffle<4, 0, 1, 2>(sums, U32x4{});
            sums += shuffle<4, 5, 0, 1>(sums, U32x4{}) + running;
            running = broadcast<3>(sums);
            cell(x, I32x4(sums));
        }
    }
    deltas[end] = 0;  // of edges on the right border, which cover no pixel
    for (uint32_t word = 0; word <= end / kPixelsPerWord; ++word) cellMask_[word] = 0;
}

}  // namespace ravok
