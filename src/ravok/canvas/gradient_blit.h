#pragma once

// The gradient paints. Each maps a pixel's column and row to a position in its gradient's table,
// so its geometry counts in table entries; positions off the table take its nearer end.

#include <cstdint>

#include "ravok/canvas/gradient.h"
#include "ravok/canvas/scanline.h"
#include "ravok/cpu/simd.h"
#include "ravok/math/vector.h"

namespace ravok {

/// position = step . (pixel - base)
struct LinearBlit {
    Gradient* gradient;
    Vector2 base;
    Vector2 step;

    void paintSpan(const Scanline& line, int32_t begin, int32_t end, int32_t coverage) const;
    void paintCell(const Scanline& line, int32_t x, simd::I32x4 coverages) const;
};

/// u = firstAxis . (pixel - centre), and v likewise along the second axis.
struct GradientFrame {
    Vector2 centre;
    Vector2 firstAxis;
    Vector2 secondAxis;
};

/// position = the length of (u, v)
struct EllipticalBlit {
    Gradient* gradient;
    GradientFrame frame;

    void paintSpan(const Scanline& line, int32_t begin, int32_t end, int32_t coverage) const;
    void paintCell(const Scanline& line, int32_t x, simd::I32x4 coverages) const;
};

/// position = the angle of (u, v): the whole table in one turn, from +u toward +v.
struct AngularBlit {
    Gradient* gradient;
    GradientFrame frame;

    void paintSpan(const Scanline& line, int32_t begin, int32_t end, int32_t coverage) const;
    void paintCell(const Scanline& line, int32_t x, simd::I32x4 coverages) const;
};

}  // namespace ravok
