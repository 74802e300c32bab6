#include "ravok/canvas/canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <variant>

#include "ravok/core/numbers.h"

namespace ravok {
namespace {

constexpr float kFullTurn = 2.0F * std::numbers::pi_v<float>;
constexpr float kQuarterTurn = kFullTurn / 4.0F;

/// Keeps rounding from giving a whole number of quarter turns one segment too many.
constexpr float kSweepSlack = 0.01F;

/// The angle that an arc turns through: 0 .. 2 pi, or -2 pi .. 0 anticlockwise.
float sweepBetween(float startAngle, float endAngle, bool anticlockwise) {
    const float direction = anticlockwise ? -1.0F : 1.0F;
    const float difference = direction * (endAngle - startAngle);
    if (difference >= kFullTurn) return direction * kFullTurn;
    const float phase = normalizePhase(difference);
    return direction * (phase < 0.0F ? phase + kFullTurn : phase);
}

Vector2 unitVector(float angle) {
    return {std::cos(angle), std::sin(angle)};
}

/// Turns `v` by the angle of the unit vector `by`.
Vector2 rotate(Vector2 v, Vector2 by) {
    return {by.x() * v.x() - by.y() * v.y(), by.x() * v.y() + by.y() * v.x()};
}

/// The clockwise tangent of a circle, where its radius points along `direction`.
Vector2 tangent(Vector2 direction) {
    return {-direction.y(), direction.x()};
}

}  // namespace

int32_t arcSegmentCount(float sweep) {
    const float quarters = std::ceil((std::abs(sweep) - kSweepSlack) / kQuarterTurn);
    return std::max(1, static_cast<int32_t>(quarters));
}

void Canvas::initialize(ImageRef<RGBA8> image) {
    image_ = image;
    paint_ = ColorBlit();
    state_ = {};
}

CanvasGradient& Canvas::createGradient(const CanvasGradient::Shape& shape) {
    return *gradients_.pushBack(mallocNew<CanvasGradient>(shape));
}

void Canvas::rect(float x, float y, float w, float h) {
    moveTo(x, y);
    lineTo(x + w, y);
    lineTo(x + w, y + h);
    lineTo(x, y + h);
    lineTo(x, y);
}

void Canvas::arc(float x, float y, float radius, float startAngle, float endAngle,
                 bool anticlockwise) {
    const Vector2 centre(x, y);
    Vector2 from = unitVector(startAngle);
    rasterizer_.lineTo(toTarget(centre + radius * from));

    // A sweep too small to change the start angle is none.
    const float sweep =
        (startAngle + sweepBetween(startAngle, endAngle, anticlockwise)) - startAngle;
    if (sweep == 0.0F || std::isnan(sweep)) return;

    // A cubic follows up to a quarter turn closely when its handles are 4/3 tan(angle / 4) radii.
    const int32_t segments = arcSegmentCount(sweep);
    const float segmentAngle = sweep / static_cast<float>(segments);
    const float handle = std::tan(segmentAngle / 4.0F) * (4.0F / 3.0F) * radius;
    const Vector2 step = unitVector(segmentAngle);

    for (int32_t i = 0; i < segments; ++i) {
        const Vector2 to = rotate(from, step);
        const Vector2 start = centre + radius * from;
        const Vector2 end = centre + radius * to;
        rasterizer_.cubicTo(toTarget(start + handle * tangent(from)),
                            toTarget(end - handle * tangent(to)), toTarget(end));
        from = to;
    }
}

void Canvas::fill() {
    rasterizer_.closeSubpath();
    const auto blitterFor = [&](const auto& paint) { return makeBlitter(paint, state_.fillRule); };
    rasterizer_.rasterize(image_, std::visit(blitterFor, paint_), state_.compositeOperation);
}

void Canvas::fillCircle(float x, float y, float radius) {
    beginPath();
    moveTo(x + radius, y);
    arc(x, y, radius, 0.0F, kFullTurn);
    fill();
}

}  // namespace ravok
