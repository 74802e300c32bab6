#include "ravok/gui/compositor/pbr_passes.h"
#include "ravok/gui/compositor/tile.h"

namespace ravok {
namespace {

using namespace tile;

/// A rise of this many depth units from one pixel to the next is a slope of 45 degrees.
constexpr float kDepthPerPixel = 4655.0F;

// The plane is fitted with Gaussian weights.
constexpr float kSideWeight = 0.11811553F;
constexpr float kCornerWeight = 0.03660695F;
constexpr float kNormalZ = 0.38265884F;  // 2 * side + 4 * corner

constexpr float kCurvatureScale = 1.0F / 256.0F;

/// The depths around each pixel of a quad, named by the compass.
struct Neighbourhood {
    I32x4 nw, n, ne;
    I32x4 w, centre, e;
    I32x4 sw, s, se;
};

Neighbourhood neighbourhoodAt(const Row& row, int32_t column) {
    const auto at = [&](int32_t dx, int32_t dy) { return row.depth(column, dx, dy); };
    return {at(-1, -1), at(0, -1), at(1, -1), at(-1, 0), at(0, 0),
            at(1, 0),   at(-1, 1), at(0, 1),  at(1, 1)};
}

/// The differences are taken in integers, so the plane's mean height cancels exactly.
Directions normalsOf(const Neighbourhood& d) {
    const auto slope = [](I32x4 sides, I32x4 corners) {
        return simd::toFloat(sides) * (kSideWeight / kDepthPerPixel) +
               simd::toFloat(corners) * (kCornerWeight / kDepthPerPixel);
    };
    // The normal leans away from the rise, and its y points up while rows run down.
    return Directions{slope(d.w - d.e, (d.nw + d.sw) - (d.ne + d.se)),
                      slope(d.s - d.n, (d.sw + d.se) - (d.nw + d.ne)), simd::splat(kNormalZ)}
        .normalized();
}

/// The squared second differences along both axes, each summed over three lines.
F32x4 curvatureOf(const Neighbourhood& d) {
    const I32x4 corners = d.nw + d.ne + d.sw + d.se;
    const I32x4 xx = corners + d.w + d.e - 2 * (d.n + d.centre + d.s);
    const I32x4 yy = corners + d.n + d.s - 2 * (d.w + d.centre + d.e);
    const F32x4 across = simd::toFloat(xx) * kCurvatureScale;
    const F32x4 down = simd::toFloat(yy) * kCurvatureScale;
    return across * across + down * down;
}

}  // namespace

void PassComputeNormal::render(int threadIndex, const Box& area,
                               const CompositorPassBuffers& buffers) {
    for (int32_t y = area.minY; y < area.maxY; ++y) {
        const Row row(buffers, threadIndex, area, y);
        for (int32_t column = 0; column < row.width(); column += kQuadPixels) {
            const Neighbourhood depths = neighbourhoodAt(row, column);
            row.setNormals(column, normalsOf(depths));
            row.setCurvature(column, curvatureOf(depths));
        }
    }
}

}  // namespace ravok
