#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "artwork/shapes.h"
#include "ravok/graphics/image_ref.h"

namespace artwork {

/// Red, green, blue (as displayed, not linear) and straight alpha, each from 0 to 1.
using Color = ravok::Vector4;

/// The colour at each point.
using Paint = std::function<Color(Point)>;

constexpr Color rgb(uint32_t hex, float alpha = 1.0F) {
    const auto channel = [hex](int shift) { return static_cast<float>(hex >> shift & 0xFF) / 255; };
    return {channel(16), channel(8), channel(0), alpha};
}

constexpr Color withAlpha(Color color, float alpha) {
    color[3] = alpha;
    return color;
}

constexpr Color mix(const Color& a, const Color& b, float share) {
    return a + (b - a) * share;
}

/// Rises smoothly from 0 at `from` to 1 at `to`.
float smoothstep(float from, float to, float x);

/// A picture in the making: float samples, several to a pixel, which start transparent.
class Painter {
public:
    static constexpr int32_t kSamplesPerSide = 3;

    /// Paints `area` for a picture of `width` by `height` pixels.
    Painter(const Rect& area, int32_t width, int32_t height);

    /// `softness` is how far the edge is blurred to either side.
    void fill(const Shape& shape, const Paint& paint, float softness = 0.0F);
    void fill(const Shape& shape, const Color& color, float softness = 0.0F);

    /// Averages the samples into pixels. Transparent pixels take the colour `edge`, which a
    /// resampler that ignores alpha will mix into the outline.
    void resolve(ravok::ImageRef<ravok::RGBA8> target, const Color& edge) const;

private:
    Point origin_;
    float step_;  ///< The distance between two samples.
    int32_t columns_;
    int32_t rows_;
    std::vector<Color> samples_;  ///< Premultiplied.
};

}  // namespace artwork
