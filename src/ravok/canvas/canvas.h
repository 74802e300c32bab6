#pragma once

#include "ravok/canvas/blitter.h"
#include "ravok/canvas/canvas_gradient.h"
#include "ravok/canvas/composite.h"
#include "ravok/canvas/rasterizer.h"
#include "ravok/canvas/transform.h"
#include "ravok/core/memory.h"
#include "ravok/core/vec.h"
#include "ravok/graphics/color.h"
#include "ravok/graphics/image_ref.h"
#include "ravok/math/vector.h"

namespace ravok {

using FillRule = WindingRule;

/// How many cubics an arc of `sweep` radians becomes: one for each quarter turn or part of one.
int32_t arcSegmentCount(float sweep);
using CompositeOperation = CompositeOp;

/// Fills anti-aliased paths into an image. A widget keeps one for all its draws, which allocate
/// nothing once the buffers have grown. For each dirty rectangle:
///
///     canvas.initialize(rawMap.crop(dirty));
///     canvas.translate(-dirty.minX, -dirty.minY);
///     canvas.fillStyle(color);  // and so on for each shape
///     canvas.beginPath();
///     canvas.rect(x, y, width, height);
///     canvas.fill();
///
/// Any coordinates are safe, and no byte outside the image is touched. One thread at a time.
class Canvas {
public:
    /// Draws into `image` from now on: untransformed, in opaque black, under the non-zero rule and
    /// painting plainly. `beginPath` must come before the next shape.
    void initialize(ImageRef<RGBA8> image);

    void translate(float tx, float ty) { state_.transform.translate(tx, ty); }
    void fillRule(FillRule rule) { state_.fillRule = rule; }
    void compositeOperation(CompositeOperation op) { state_.compositeOperation = op; }

    void fillStyle(RGBA8 color) { paint_ = ColorBlit(color); }

    /// Call it after the last stop was added. The gradient is placed by the present transform.
    void fillStyle(CanvasGradient& gradient) { paint_ = gradient.toPaint(state_.transform); }

    /// The gradient lives as long as the canvas, so make it once and not in every draw.
    CanvasGradient& createGradient(const CanvasGradient::Shape& shape);

    /// Starts an empty path at the image's corner.
    void beginPath() { rasterizer_.initialise(image_.bounds()); }

    /// Closes the subpath and starts another.
    void moveTo(float x, float y) { rasterizer_.moveTo(toTarget({x, y})); }
    void lineTo(float x, float y) { rasterizer_.lineTo(toTarget({x, y})); }

    /// A closed subpath of its own.
    void rect(float x, float y, float w, float h);

    /// A line to the arc's first point, and then the arc: one turn at most. Angles are in radians
    /// from +x toward +y, which is clockwise on the screen.
    void arc(float x, float y, float radius, float startAngle, float endAngle,
             bool anticlockwise = false);

    /// Closes the subpath and paints the path, which is then used up.
    void fill();

    /// Begins a path of its own.
    void fillCircle(float x, float y, float radius);

private:
    struct State {
        Transform2D transform;
        FillRule fillRule = FillRule::nonZero;
        CompositeOperation compositeOperation = CompositeOperation::sourceOver;
    };

    Vector2 toTarget(Vector2 point) const { return state_.transform.apply(point); }

    ImageRef<RGBA8> image_;
    Rasterizer rasterizer_;
    Paint paint_;
    Vec<Owned<CanvasGradient>> gradients_;
    State state_;
};

}  // namespace ravok
