#include "artwork/shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace artwork {
namespace {

Rect boundsOf(const std::vector<Point>& points) {
    Rect bounds{points.front(), points.front()};
    for (const Point& point : points) {
        bounds.min = {std::min(bounds.min.x(), point.x()), std::min(bounds.min.y(), point.y())};
        bounds.max = {std::max(bounds.max.x(), point.x()), std::max(bounds.max.y(), point.y())};
    }
    return bounds;
}

float distanceToPath(Point at, const std::vector<Point>& path) {
    float nearest = std::numeric_limits<float>::infinity();
    for (size_t i = 1; i < path.size(); ++i) {
        const Point edge = path[i] - path[i - 1];
        const Point offset = at - path[i - 1];
        const Point away =
            offset - edge * std::clamp(dot(offset, edge) / dot(edge, edge), 0.0F, 1.0F);
        nearest = std::min(nearest, dot(away, away));
    }
    return std::sqrt(nearest);
}

/// A ray from an inner point crosses a closed path an odd number of times.
bool encloses(const std::vector<Point>& path, Point at) {
    bool inside = false;
    for (size_t i = 1; i < path.size(); ++i) {
        const Point a = path[i - 1];
        const Point b = path[i];
        if ((a.y() > at.y()) == (b.y() > at.y())) continue;
        if (at.x() < std::lerp(a.x(), b.x(), (at.y() - a.y()) / (b.y() - a.y()))) inside = !inside;
    }
    return inside;
}

}  // namespace

Rect Rect::of(const ravok::Box& box) {
    const auto point = [](int32_t x, int32_t y) {
        return Point{static_cast<float>(x), static_cast<float>(y)};
    };
    return {point(box.minX, box.minY), point(box.maxX, box.maxY)};
}

Rect Rect::around(Point centre, float width, float height) {
    const Point half = Point{width, height} * 0.5F;
    return {centre - half, centre + half};
}

Rect Rect::grown(float margin) const {
    return {min - Point{margin, margin}, max + Point{margin, margin}};
}

Point direction(float angle) {
    return {std::sin(angle), -std::cos(angle)};
}

float angleOf(Point offset) {
    return std::atan2(offset.x(), -offset.y());
}

Shape Shape::grown(float margin) const {
    return {bounds.grown(margin),
            [base = distance, margin](Point at) { return base(at) - margin; }};
}

Shape Shape::moved(Point offset) const {
    return {{bounds.min + offset, bounds.max + offset},
            [base = distance, offset](Point at) { return base(at - offset); }};
}

Shape Shape::outline(float width) const {
    return Shape{bounds, [base = distance](Point at) { return std::abs(base(at)); }}.grown(width /
                                                                                           2);
}

Point Shape::outward(Point at) const {
    constexpr Point kStepX{0.25F, 0.0F};
    constexpr Point kStepY{0.0F, 0.25F};
    const Point slope{distance(at + kStepX) - distance(at - kStepX),
                      distance(at + kStepY) - distance(at - kStepY)};
    return slope == Point{} ? slope : slope.normalized();
}

Shape operator|(const Shape& a, const Shape& b) {
    return {boundsOf({a.bounds.min, a.bounds.max, b.bounds.min, b.bounds.max}),
            [a, b](Point at) { return std::min(a.distance(at), b.distance(at)); }};
}

Shape operator&(const Shape& a, const Shape& b) {
    return {a.bounds, [a, b](Point at) { return std::max(a.distance(at), b.distance(at)); }};
}

Shape operator-(const Shape& a, const Shape& b) {
    return {a.bounds, [a, b](Point at) { return std::max(a.distance(at), -b.distance(at)); }};
}

Shape circle(Point centre, float radius) {
    return {Rect{centre, centre}.grown(radius),
            [=](Point at) { return (at - centre).magnitude() - radius; }};
}

Shape rectangle(const Rect& rect, float cornerRadius) {
    const Rect core = rect.grown(-cornerRadius);
    const auto distance = [core](Point at) {
        const float dx = std::max(core.min.x() - at.x(), at.x() - core.max.x());
        const float dy = std::max(core.min.y() - at.y(), at.y() - core.max.y());
        return dx > 0.0F && dy > 0.0F ? Point{dx, dy}.magnitude() : std::max(dx, dy);
    };
    return Shape{core, distance}.grown(cornerRadius);
}

Shape polygon(std::vector<Point> corners) {
    corners.push_back(corners.front());
    const Rect bounds = boundsOf(corners);
    return {bounds, [path = std::move(corners)](Point at) {
                return encloses(path, at) ? -distanceToPath(at, path) : distanceToPath(at, path);
            }};
}

Shape regularPolygon(Point centre, float radius, int corners, float firstAngle) {
    std::vector<Point> points(corners);
    for (int i = 0; i < corners; ++i) {
        points[i] = centre + direction(firstAngle + degrees(360.0F) * i / corners) * radius;
    }
    return polygon(std::move(points));
}

Shape stroke(std::vector<Point> points, float width) {
    const Rect bounds = boundsOf(points);
    return Shape{bounds, [path = std::move(points)](Point at) { return distanceToPath(at, path); }}
        .grown(width / 2);
}

Shape arc(Point centre, float radius, float fromAngle, float toAngle, float width) {
    const Point start = direction(fromAngle) * radius;
    const Point end = direction(toAngle) * radius;
    const auto distance = [=](Point at) {
        const Point offset = at - centre;
        const float angle = angleOf(offset);
        if (angle >= fromAngle && angle <= toAngle) return std::abs(offset.magnitude() - radius);
        return std::min((offset - start).magnitude(), (offset - end).magnitude());
    };
    return Shape{Rect{centre, centre}.grown(radius), distance}.grown(width / 2);
}

}  // namespace artwork
