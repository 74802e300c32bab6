#include "ravok/canvas/coverage_row.h"

#include <algorithm>

namespace ravok {
namespace {

/// The area of the triangle that an edge cuts from a pixel over `width` subpixels:
/// width * (dy * width) / 2 square subpixels, each of which is half a unit of coverage.
int64_t triangleCoverage(int64_t width, int64_t dy) {
    return (dy * width * width) >> 32;
}

}  // namespace

void CoverageRow::setColumns(int32_t left, int32_t right) {
    x0_ = left & -kCellPixels;
    x1_ = (right + kCellPixels - 1) & -kCellPixels;

    // An edge on the right border writes to the column after it too.
    const size_t columns = std::bit_ceil(static_cast<size_t>(x1_) + 2);
    if (deltas_.size() < columns) {
        deltas_.resize(columns);
        cellMask_.resize(columns / kPixelsPerWord + 1);
    }
}

void CoverageRow::depositEdge(int32_t fromX, int32_t toX, int32_t height, int64_t dy) {
    const int32_t column = pixelOf(fromX);
    if (column != pixelOf(toX)) {
        depositAcrossColumns(std::min(fromX, toX), std::max(fromX, toX), height, dy);
        return;
    }
    // Its mean width times its height, in square subpixels of half a unit each.
    const int32_t trapezoid =
        ((2 * kSubpixels - fractionOf(fromX) - fractionOf(toX)) * height) >> 2;
    mark(column);
    add(column, trapezoid);
    add(column + 1, kCoveragePerSubpixel * height - trapezoid);
}

/// A triangle in the first column, trapezoids that grow by the slope in those between, and all but
/// a triangle in the last.
void CoverageRow::depositAcrossColumns(int32_t leftX, int32_t rightX, int32_t height, int64_t dy) {
    constexpr int kCoverageShift = std::countr_zero(uint64_t{fpDYScale / kCoveragePerSubpixel});
    const int32_t first = pixelOf(leftX);
    const int32_t last = pixelOf(rightX);
    for (int32_t column = first; column <= last; column += kCellPixels) mark(column);

    const int32_t firstWidth = kSubpixels - fractionOf(leftX);
    int64_t previous = triangleCoverage(firstWidth, dy);
    add(first, previous);

    int64_t heightAtCentre = dy * (firstWidth + kSubpixels / 2);
    for (int32_t column = first + 1; column < last; ++column) {
        const int64_t covered = heightAtCentre >> kCoverageShift;
        add(column, covered - previous);
        previous = covered;
        heightAtCentre += dy * kSubpixels;
    }

    const int64_t uncovered = triangleCoverage(fractionOf(rightX), dy);
    add(last, kCoveragePerSubpixel * height - previous - uncovered);
    add(last + 1, uncovered);
}

}  // namespace ravok
