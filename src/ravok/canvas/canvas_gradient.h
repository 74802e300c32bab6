#pragma once

#include <variant>

#include "ravok/canvas/color_blit.h"
#include "ravok/canvas/gradient.h"
#include "ravok/canvas/gradient_blit.h"
#include "ravok/canvas/transform.h"
#include "ravok/colors/types.h"
#include "ravok/graphics/color.h"
#include "ravok/math/vector.h"

namespace ravok {

/// What a canvas fills with.
using Paint = std::variant<ColorBlit, LinearBlit, EllipticalBlit, AngularBlit>;

/// A gradient and its place among a canvas's user coordinates.
class CanvasGradient {
public:
    enum class Kind {
        linear,      ///< From `origin` to `first`.
        elliptical,  ///< From `origin` to the ellipse whose two radii end at `first` and `second`.
        angular,     ///< Once around `origin`, starting at `first` and turning toward `second`.
    };

    struct Shape {
        Kind kind;
        Vector2 origin;
        Vector2 first;
        Vector2 second = {};
    };

    explicit CanvasGradient(const Shape& shape) : shape_(shape) {}

    void addColorStop(float offset, RGBA8 color) { gradient_.addStop(offset, color); }
    void addColorStop(float offset, const Color& color);

    /// The paint refers to this gradient, and fits only the stops that it has now.
    Paint toPaint(const Transform2D& userToTarget);

private:
    Shape shape_;
    Gradient gradient_;
};

}  // namespace ravok
