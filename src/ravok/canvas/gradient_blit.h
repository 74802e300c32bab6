#pragma once

// The gradient paints. Each maps a pixel's column and row to a position in its gradient's table,
// so its geometry counts in table entries; positions off the table take its nearer end.

#include <cstdint>

#include "ravok/canvas/gradient.h"
#include "ravok/canvas/scanline.h"
#include "ravok/cpu/simd.h"
#include "ravok/math/vector.h"

namespace ravok {

/// The linear and elliptical paints, which differ only in where a pixel falls in the table. Each
/// pixel is weighted by coverage times its colour's alpha, and its bytes are blended as they are.
/// That never quite reaches the colour (full coverage of an opaque entry gives 254 of 255), so a
/// covered span is always blended: storing it would change what these paints draw.
template <class Paint>
struct ByteBlendedGradient {
    Gradient* gradient;

    void paintSpan(const Scanline& line, int32_t begin, int32_t end, int32_t coverage) const;
    void paintCell(const Scanline& line, int32_t x, simd::I32x4 coverages) const;
};

/// position = step . (pixel - base)
struct LinearBlit : ByteBlendedGradient<LinearBlit> {
    Vector2 base;
    Vector2 step;
};

/// u = firstAxis . (pixel - centre), and v likewise along the second axis.
struct GradientFrame {
    Vector2 centre;
    Vector2 firstAxis;
    Vector2 secondAxis;
};

/// position = the length of (u, v)
struct EllipticalBlit : ByteBlendedGradient<EllipticalBlit> {
    GradientFrame frame;
};

/// position = the angle of (u, v): the whole table in one turn, from +u toward +v.
///
/// It blends in 16 bits, where full coverage of an opaque colour gives that colour exactly, so it
/// stores such spans, and it skips spans too faint to move a component by one level.
struct AngularBlit {
    Gradient* gradient;
    GradientFrame frame;

    void paintSpan(const Scanline& line, int32_t begin, int32_t end, int32_t coverage) const;
    void paintCell(const Scanline& line, int32_t x, simd::I32x4 coverages) const;
};

}  // namespace ravok
