#pragma once

#include "ravok/math/vector.h"

namespace ravok {

/// An affine map of the plane; the identity by default.
struct Transform2D {
    float m0 = 1.0F, m1 = 0.0F, m2 = 0.0F;
    float m3 = 0.0F, m4 = 1.0F, m5 = 0.0F;

    constexpr Vector2 apply(Vector2 point) const {
        return {m0 * point.x() + m1 * point.y() + m2, m3 * point.x() + m4 * point.y() + m5};
    }

    /// Points are moved first, and then mapped as before.
    constexpr void translate(float tx, float ty) {
        m2 += m0 * tx + m1 * ty;
        m5 += m3 * tx + m4 * ty;
    }
};

}  // namespace ravok
