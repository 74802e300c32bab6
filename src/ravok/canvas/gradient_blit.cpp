#include "ravok/canvas/gradient_blit.h"

#include <span>

#include "ravok/canvas/cell_blend.h"

namespace ravok {
namespace {

using namespace simd;

/// axis . (pixel - origin) for the four pixels of the cell at (x, y).
F32x4 project(Vector2 origin, Vector2 axis, int32_t x, int32_t y) {
    const F32x4 columns = toFloat(I32x4{0, 1, 2, 3} + x);
    return axis.x() * (columns - origin.x()) + axis.y() * (static_cast<float>(y) - origin.y());
}

/// The angle of (u, v) in turns, 0 .. 1, to within 0.001.
F32x4 turns(F32x4 u, F32x4 v) {
    constexpr float kSmallestRadius = 0.001F;
    // In the first quadrant the angle is 1/8 - atan(r) / 2 pi, and a cubic stands for the atan.
    const F32x4 r = (abs(u) - abs(v)) / max(abs(u) + abs(v), splat(kSmallestRadius));
    F32x4 angle = 0.125F - 0.15476136F * r + 0.03054949F * r * r * r;

    const I32x4 uNegative = I32x4(u) < 0;
    const I32x4 vNegative = I32x4(v) < 0;
    angle = select(uNegative ^ vNegative, -angle, angle);
    angle = select(uNegative, angle + 0.5F, angle);
    return select(angle < 0.0F, angle + 1.0F, angle);
}

U8x16 lookUp(Gradient& gradient, F32x4 positions) {
    const std::span<const RGBA8> table = gradient.getLookup();
    const I32x4 index = truncateToInt(clamp(positions, 0.0F, static_cast<float>(table.size() - 1)));
    const auto entry = [&](int lane) { return load<uint32_t>(&table[index[lane]]); };
    return U8x16(U32x4{entry(0), entry(1), entry(2), entry(3)});
}

// The colours of the cell at (x, y).

U8x16 colorsAt(const LinearBlit& paint, int32_t x, int32_t y) {
    return lookUp(*paint.gradient, project(paint.base, paint.step, x, y));
}

U8x16 colorsAt(const EllipticalBlit& paint, int32_t x, int32_t y) {
    const F32x4 u = project(paint.frame.centre, paint.frame.firstAxis, x, y);
    const F32x4 v = project(paint.frame.centre, paint.frame.secondAxis, x, y);
    return lookUp(*paint.gradient, sqrt(u * u + v * v));
}

U8x16 colorsAt(const AngularBlit& paint, int32_t x, int32_t y) {
    const F32x4 u = project(paint.frame.centre, paint.frame.firstAxis, x, y);
    const F32x4 v = project(paint.frame.centre, paint.frame.secondAxis, x, y);
    return lookUp(*paint.gradient, turns(u, v) * static_cast<float>(paint.gradient->lutLength()));
}

/// Bytes as they are, for the linear and elliptical paints.
struct ByteBlend {
    static constexpr uint16_t kAlphaScale = 256;

    static U16x8 formula(U16x8 over, U16x8 under, U16x8 weight) {
        return interpolate(over, under, weight);
    }
};

/// The angular paint first stretches each byte to 16 bits.
struct WordBlend {
    static constexpr uint16_t kAlphaScale = 257;

    static U16x8 formula(U16x8 over, U16x8 under, U16x8 weight) {
        return interpolate(over * kAlphaScale, under * kAlphaScale, weight) >> 8;
    }
};

/// Each pixel is weighted by its coverage times the alpha of its own colour.
template <class Blend, class Paint>
void blend(const Paint& paint, const Scanline& line, int32_t begin, int32_t end, U16x8 coverages) {
    for (int32_t x = begin; x < end; x += kCellPixels) {
        const U8x16 colors = colorsAt(paint, x, line.y);
        const auto alphas = I32x4(U32x4(colors) >> 24);
        const U16x8 weights =
            multiplyHigh(coverages, U16x8(narrow(alphas, alphas)) * Blend::kAlphaScale);
        line.storeCell(x, blendCell<Blend::formula>(colors, line.loadCell(x), weights));
    }
}

}  // namespace

template <class Paint>
void ByteBlendedGradient<Paint>::paintSpan(const Scanline& line, int32_t begin, int32_t end,
                                           int32_t coverage) const {
    if (coverage == 0) return;
    blend<ByteBlend>(static_cast<const Paint&>(*this), line, begin, end, spanWeights(coverage));
}

template <class Paint>
void ByteBlendedGradient<Paint>::paintCell(const Scanline& line, int32_t x, I32x4 coverages) const {
    blend<ByteBlend>(static_cast<const Paint&>(*this), line, x, x + kCellPixels,
                     cellWeights(coverages));
}

template struct ByteBlendedGradient<LinearBlit>;
template struct ByteBlendedGradient<EllipticalBlit>;

void AngularBlit::paintSpan(const Scanline& line, int32_t begin, int32_t end,
                            int32_t coverage) const {
    if (gradient->isOpaque() && coverage >= kSolidCoverage) {
        for (int32_t x = begin; x < end; x += kCellPixels) {
            line.storeCell(x, colorsAt(*this, x, line.y));
        }
    } else if (coverage >= kVisibleCoverage) {
        blend<WordBlend>(*this, line, begin, end, spanWeights(coverage));
    }
}

void AngularBlit::paintCell(const Scanline& line, int32_t x, I32x4 coverages) const {
    blend<WordBlend>(*this, line, x, x + kCellPixels, cellWeights(coverages));
}

}  // namespace ravok
