#include "artwork/painter.h"

#include <algorithm>
#include <cmath>

namespace artwork {
namespace {

uint8_t toByte(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0F, 1.0F) * UINT8_MAX));
}

}  // namespace

float smoothstep(float from, float to, float x) {
    const float t = std::clamp((x - from) / (to - from), 0.0F, 1.0F);
    return t * t * (3.0F - 2.0F * t);
}

Painter::Painter(const Rect& area, int32_t width, int32_t height)
    : origin_(area.min),
      step_((area.max - area.min).x() / (width * kSamplesPerSide)),
      columns_(width * kSamplesPerSide),
      rows_(height * kSamplesPerSide),
      samples_(static_cast<size_t>(columns_) * rows_) {}

void Painter::fill(const Shape& shape, const Paint& paint, float softness) {
    const float edge = std::max(softness, 0.75F * step_);
    const Rect reach = shape.bounds.grown(edge + step_);
    const Point first = (reach.min - origin_) / step_;
    const Point last = (reach.max - origin_) / step_;
    const ravok::Box box =
        ravok::Box{static_cast<int32_t>(first.x()), static_cast<int32_t>(first.y()),
                   static_cast<int32_t>(last.x()), static_cast<int32_t>(last.y())}
            .intersection({0, 0, columns_, rows_});

    for (int32_t row = box.minY; row < box.maxY; ++row) {
        for (int32_t column = box.minX; column < box.maxX; ++column) {
            const Point at = origin_ + Point{column + 0.5F, row + 0.5F} * step_;
            const float distance = shape.distance(at);
            if (distance >= edge) {
                // No sample that is nearer to this one than the shape is can be in the shape.
                column += static_cast<int32_t>((distance - edge) / step_);
                continue;
            }
            const Color color = paint(at);
            Color& sample = samples_[static_cast<size_t>(row) * columns_ + column];
            sample =
                mix(sample, withAlpha(color, 1.0F), color.w() * smoothstep(edge, -edge, distance));
        }
    }
}

void Painter::fill(const Shape& shape, const Color& color, float softness) {
    const Paint flat = [&](Point) { return color; };
    fill(shape, flat, softness);
}

void Painter::resolve(ravok::ImageRef<ravok::RGBA8> target, const Color& edge) const {
    constexpr int32_t kSamples = kSamplesPerSide * kSamplesPerSide;
    for (int32_t y = 0; y < target.h; ++y) {
        for (int32_t x = 0; x < target.w; ++x) {
            Color sum;
            for (int32_t i = 0; i < kSamples; ++i) {
                const size_t row = y * kSamplesPerSide + i / kSamplesPerSide;
                sum += samples_[row * columns_ + x * kSamplesPerSide + i % kSamplesPerSide];
            }
            const uint8_t alpha = toByte(sum.w() / kSamples);
            const Color color = alpha > 0 ? sum / sum.w() : edge;
            target(x, y) = {toByte(color.x()), toByte(color.y()), toByte(color.z()), alpha};
        }
    }
}

}  // namespace artwork
