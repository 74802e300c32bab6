#pragma once

#include <cstdint>

#include "ravok/canvas/arena_allocator.h"
#include "ravok/canvas/blitter.h"
#include "ravok/canvas/composite.h"
#include "ravok/canvas/coverage_row.h"
#include "ravok/canvas/fixed_point.h"
#include "ravok/core/vec.h"
#include "ravok/graphics/image_ref.h"
#include "ravok/math/box.h"
#include "ravok/math/vector.h"

namespace ravok {

/// Turns a path into the exact area that it covers of each pixel, one row at a time.
///
/// Segments are clipped as they are added. What lies above or below the clip box is dropped, and
/// what lies beside it becomes a vertical run along that side, so the coverage inside is that of
/// the unclipped path. No coordinate is an error. The buffers only grow, and a path costs time for
/// the rows that it touches, however tall the clip box is.
class Rasterizer {
public:
    /// Starts an empty path at (0, 0). The clip box is in pixels, none of them negative.
    void initialise(const Box& clip);

    // Points are in pixels of the target.

    /// Closes the subpath and starts another.
    void moveTo(Vector2 point);
    void lineTo(Vector2 point);
    void cubicTo(Vector2 control1, Vector2 control2, Vector2 end);
    void closeSubpath();

    /// Leaves the point where the next cubic starts as it is.
    void intLineTo(FixedPoint point);

    /// Paints the path, whose edges it uses up. `target` must hold the clip box.
    void rasterize(ImageRef<RGBA8> target, Blitter blitter, CompositeOp op);

private:
    /// Runs from top to bottom, whichever way it was drawn.
    struct Edge {
        int64_t x;   ///< At `y`, in units of 1 / `fpDXScale` subpixel.
        int64_t dx;  ///< What `x` gains with each subpixel of y.
        int64_t dy;  ///< The slope, scaled by `fpDYScale`; negative for an edge drawn upward.
        int32_t y;   ///< The top of what is left to deposit.
        int32_t y2;  ///< The bottom.
        Edge* next;
    };

    /// What begins in one row of pixels.
    struct Bucket {
        Edge* edges;
        int64_t leftRun;  ///< How the coverage along the left side differs from the row above.
        int64_t rightRun;
    };

    using Side = int64_t Bucket::*;

    static constexpr size_t kEdgesPerBlock = 100;

    void flattenCubic(Vector2 control1, Vector2 control2, Vector2 end, int splitsLeft);

    // `winding` is 1 for a segment that was drawn downward, and -1 otherwise.
    void clipVertically(FixedPoint top, FixedPoint bottom, int32_t winding);
    void clipHorizontally(FixedPoint top, FixedPoint bottom, int32_t winding);
    void addRun(Side side, int32_t top, int32_t bottom, int32_t winding);
    void addEdge(FixedPoint top, FixedPoint bottom, int32_t winding);

    int32_t firstRow() const { return pixelOf(pathTop_); }
    int32_t endRow() const { return pixelOf(pathBottom_ + kSubpixels - 1); }
    Edge* depositEdges(Edge* edges, int32_t row, Edge* unfinished);
    void paintRow(const Scanline& line, Blitter blitter, CompositeOp op);
    void discardEdges();

    Box clip_;  ///< In pixels.
    ArenaAllocator<Edge, kEdgesPerBlock> edgePool_;
    Vec<Bucket> buckets_;  ///< All empty, but for those from `firstRow` to `endRow`, both included.
    CoverageRow coverage_;
    Vec<RGBA8> scratchRow_;

    int32_t pathTop_ = 0;  ///< In subpixels, within the clip box.
    int32_t pathBottom_ = 0;
    FixedPoint subpathStart_;
    FixedPoint current_;
    Vector2 floatCurrent_;  ///< The current point before rounding, where the next cubic starts.
};

}  // namespace ravok
