#include "ravok/canvas/canvas_gradient.h"

#include "ravok/colors/conversions.h"
#include "ravok/core/fatal.h"

namespace ravok {
namespace {

/// The frame in which the radii `a` and `b` become (length, 0) and (0, length): its axes are the
/// rows of the inverse of the matrix whose columns they are.
GradientFrame frameOf(Vector2 centre, Vector2 a, Vector2 b, float length) {
    const float scale = length / (a.x() * b.y() - a.y() * b.x());
    return {centre, Vector2(b.y(), -b.x()) * scale, Vector2(-a.y(), a.x()) * scale};
}

}  // namespace

void CanvasGradient::addColorStop(float offset, const Color& color) {
    addColorStop(offset, toRGBA8(color));
}

Paint CanvasGradient::toPaint(const Transform2D& userToTarget) {
    const Vector2 origin = userToTarget.apply(shape_.origin);
    const Vector2 a = userToTarget.apply(shape_.first) - origin;
    const Vector2 b = userToTarget.apply(shape_.second) - origin;
    const auto length = static_cast<float>(gradient_.lutLength());

    // Paints take a pixel's whole coordinates, but it should show the colour at its centre.
    const Vector2 base = origin - Vector2(0.5F, 0.5F);
    switch (shape_.kind) {
        case Kind::linear: return LinearBlit{{&gradient_}, base, a * (length / dot(a, a))};
        case Kind::elliptical: return EllipticalBlit{{&gradient_}, frameOf(base, a, b, length)};
        case Kind::angular: return AngularBlit{&gradient_, frameOf(base, a, b, length)};
    }
    fatal("unknown kind of gradient");
}

}  // namespace ravok
