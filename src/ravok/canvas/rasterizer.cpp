#include "ravok/canvas/rasterizer.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace ravok {
namespace {

constexpr int kDXBits = 32;
constexpr int64_t fpDXScale = int64_t{1} << kDXBits;

/// One subpixel across in a whole row. Positions are rounded to subpixels, so a steeper edge still
/// takes that step within one row, and its true slope would make the step's area far too large.
constexpr int64_t kSteepestSlope = kSubpixels * fpDYScale;

/// Enough to flatten any arc that fixed point can hold; only wild coordinates ask for more.
constexpr int kMaxCubicSplits = 12;

/// Along the line from (a0, b0) to (a1, b1), the b that belongs to `a`, truncated toward b0.
int32_t interceptAt(int64_t a, int64_t a0, int64_t b0, int64_t a1, int64_t b1) {
    return static_cast<int32_t>(b0 + __int128_t{a - a0} * (b1 - b0) / (a1 - a0));
}

/// True when the control points' distances from the chord add up to less than sqrt(1/2) pixel.
bool isFlat(Vector2 start, Vector2 control1, Vector2 control2, Vector2 end) {
    const Vector2 chord = end - start;
    const auto distanceTimesChord = [&](Vector2 point) {
        const Vector2 offset = point - end;
        return std::abs(offset.x() * chord.y() - offset.y() * chord.x());
    };
    const double deviation = distanceTimesChord(control1) + distanceTimesChord(control2);
    return 0.5 * dot(chord, chord) > deviation * deviation;
}

Vector2 midpoint(Vector2 a, Vector2 b) {
    return (a + b) * 0.5F;
}

template <class T>
void growTo(Vec<T>& buffer, size_t length) {
    if (buffer.size() < length) buffer.resize(std::bit_ceil(length));
}

}  // namespace

void Rasterizer::initialise(const Box& clip) {
    assert(clip.minX >= 0 && clip.minY >= 0 && clip.width() >= 0 && clip.height() >= 0);
    discardEdges();
    clip_ = clip;
    pathTop_ = clip.maxY * kSubpixels;
    pathBottom_ = clip.minY * kSubpixels;
    subpathStart_ = current_ = {};
    floatCurrent_ = {};

    coverage_.setColumns(clip.minX, clip.maxX);
    growTo(buckets_, clip.maxY + 2);  // a run ends in the two rows below its last
    growTo(scratchRow_, clip.maxX);
}

// Building the path.

void Rasterizer::moveTo(Vector2 point) {
    closeSubpath();
    subpathStart_ = current_ = toFixed(point);
    floatCurrent_ = point;
}

void Rasterizer::lineTo(Vector2 point) {
    intLineTo(toFixed(point));
    floatCurrent_ = point;
}

void Rasterizer::cubicTo(Vector2 control1, Vector2 control2, Vector2 end) {
    flattenCubic(control1, control2, end, kMaxCubicSplits);
}

void Rasterizer::closeSubpath() {
    intLineTo(subpathStart_);
}

void Rasterizer::intLineTo(FixedPoint point) {
    if (point.y > current_.y) clipVertically(current_, point, 1);
    if (point.y < current_.y) clipVertically(point, current_, -1);
    current_ = point;
}

/// De Casteljau's construction, halving the curve until its pieces are flat.
void Rasterizer::flattenCubic(Vector2 control1, Vector2 control2, Vector2 end, int splitsLeft) {
    if (control1 == end && control2 == end) return;
    if (splitsLeft == 0 || isFlat(floatCurrent_, control1, control2, end)) {
        lineTo(end);
        return;
    }
    const Vector2 m01 = midpoint(floatCurrent_, control1);
    const Vector2 m12 = midpoint(control1, control2);
    const Vector2 m23 = midpoint(control2, end);
    const Vector2 m012 = midpoint(m01, m12);
    const Vector2 m123 = midpoint(m12, m23);
    flattenCubic(m01, m012, midpoint(m012, m123), splitsLeft - 1);
    flattenCubic(m123, m23, end, splitsLeft - 1);
    floatCurrent_ = end;
}

// Clipping.

void Rasterizer::clipVertically(FixedPoint top, FixedPoint bottom, int32_t winding) {
    const int32_t minY = clip_.minY * kSubpixels;
    const int32_t maxY = clip_.maxY * kSubpixels;
    if (std::max(top.y, minY) >= std::min(bottom.y, maxY)) return;

    const auto pointAt = [&](int32_t y) {
        return FixedPoint{interceptAt(y, top.y, top.x, bottom.y, bottom.x), y};
    };
    if (top.y < minY) top = pointAt(minY);
    if (bottom.y > maxY) bottom = pointAt(maxY);

    pathTop_ = std::min(pathTop_, top.y);
    pathBottom_ = std::max(pathBottom_, bottom.y);
    clipHorizontally(top, bottom, winding);
}

void Rasterizer::clipHorizontally(FixedPoint top, FixedPoint bottom, int32_t winding) {
    const int32_t minX = clip_.minX * kSubpixels;
    const int32_t maxX = clip_.maxX * kSubpixels;
    const auto sideOf = [&](int32_t x) { return x < minX ? &Bucket::leftRun : &Bucket::rightRun; };
    if (std::max(top.x, bottom.x) < minX || std::min(top.x, bottom.x) > maxX) {
        addRun(sideOf(top.x), top.y, bottom.y, winding);
        return;
    }

    // An end that lies beside the box gives way to the point where the segment meets that side.
    const auto nearestInside = [&](FixedPoint end) {
        const int32_t x = std::clamp(end.x, minX, maxX);
        return x == end.x ? end : FixedPoint{x, interceptAt(x, top.x, top.y, bottom.x, bottom.y)};
    };
    const FixedPoint entry = nearestInside(top);
    const FixedPoint exit = nearestInside(bottom);
    if (top.y < entry.y) addRun(sideOf(top.x), top.y, entry.y, winding);
    if (entry.y < exit.y) addEdge(entry, exit, winding);
    if (exit.y < bottom.y) addRun(sideOf(bottom.x), exit.y, bottom.y, winding);
}

/// Summed from the top, the buckets then give each row the share of its height that the run spans.
void Rasterizer::addRun(Side side, int32_t top, int32_t bottom, int32_t winding) {
    const auto addStep = [&](int32_t y, int32_t sign) {
        const int32_t aboveStep = fractionOf(y) * kCoveragePerSubpixel;
        buckets_[pixelOf(y)].*side += sign * (kFullCoverage - aboveStep);
        buckets_[pixelOf(y) + 1].*side += sign * aboveStep;
    };
    addStep(top, winding);
    addStep(bottom, -winding);
}

void Rasterizer::addEdge(FixedPoint top, FixedPoint bottom, int32_t winding) {
    const int64_t width = bottom.x - top.x;
    const int64_t height = bottom.y - top.y;
    const bool vertical = width == 0;  // the commonest kind, and it needs no division
    const int64_t slope = vertical ? kSteepestSlope : fpDYScale * height / std::abs(width);

    Bucket& bucket = buckets_[pixelOf(top.y)];
    Edge& edge = edgePool_.allocate();
    edge = {.x = fpDXScale * top.x,
            .dx = vertical ? 0 : fpDXScale * width / height,
            .dy = winding * std::min(slope, kSteepestSlope),
            .y = top.y,
            .y2 = bottom.y,
            .next = bucket.edges};
    bucket.edges = &edge;
}

// Sweeping the rows.

void Rasterizer::rasterize(ImageRef<RGBA8> target, Blitter blitter, CompositeOp op) {
    assert(target.bounds().contains(clip_));
    Edge* active = nullptr;
    int64_t leftCoverage = 0;
    int64_t rightCoverage = 0;
    for (int32_t row = firstRow(), end = endRow(); row < end; ++row) {
        const Bucket& bucket = buckets_[row];
        leftCoverage += bucket.leftRun;
        rightCoverage += bucket.rightRun;
        coverage_.depositRun(clip_.minX, leftCoverage);
        coverage_.depositRun(clip_.maxX, rightCoverage);
        active = depositEdges(active, row, nullptr);
        active = depositEdges(bucket.edges, row, active);
        paintRow({target.row(row), clip_.minX, clip_.maxX, row}, blitter, op);
    }
    discardEdges();
}

/// Moves a list of edges down through `row`. Returns the list `unfinished`, with those added that
/// go on below the row.
Rasterizer::Edge* Rasterizer::depositEdges(Edge* edges, int32_t row, Edge* unfinished) {
    const int32_t rowBottom = (row + 1) * kSubpixels;
    while (edges) {
        Edge& edge = *std::exchange(edges, edges->next);
        const int32_t height = std::min(edge.y2, rowBottom) - edge.y;
        const auto fromX = static_cast<int32_t>(edge.x >> kDXBits);
        edge.x += edge.dx * height;
        edge.y += height;
        const auto toX = static_cast<int32_t>(edge.x >> kDXBits);
        coverage_.depositEdge(fromX, toX, edge.dy < 0 ? -height : height, edge.dy);
        if (edge.y < edge.y2) edge.next = std::exchange(unfinished, &edge);
    }
    return unfinished;
}

void Rasterizer::paintRow(const Scanline& line, Blitter blitter, CompositeOp op) {
    if (!needsScratchRow(op)) {
        blitter.doBlit(blitter.userData, coverage_, line);
        return;
    }
    const Scanline scratch{scratchRow_.data(), line.left, line.right, line.y};
    std::fill(scratch.pixels + line.left, scratch.pixels + line.right, RGBA8{});
    blitter.doBlit(blitter.userData, coverage_, scratch);
    compositeRow(op, scratch.visiblePixels(), line.visiblePixels());
}

void Rasterizer::discardEdges() {
    if (pathTop_ < pathBottom_) {
        std::fill(&buckets_[firstRow()], &buckets_[endRow()] + 1, Bucket{});
    }
    edgePool_.reset();
}

}  // namespace ravok
