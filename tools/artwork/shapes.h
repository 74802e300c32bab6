#pragma once

#include <functional>
#include <numbers>
#include <vector>

#include "ravok/math/box.h"
#include "ravok/math/vector.h"

namespace artwork {

/// In pixels of the editor at scale 1; y points down.
using Point = ravok::Vector2;

struct Rect {
    Point min;
    Point max;

    static Rect of(const ravok::Box& box);
    static Rect around(Point centre, float width, float height);

    Point centre() const { return (min + max) * 0.5F; }
    Rect grown(float margin) const;
};

// Angles are in radians, clockwise from twelve o'clock.

constexpr float degrees(float angle) {
    return angle * std::numbers::pi_v<float> / 180.0F;
}
Point direction(float angle);
float angleOf(Point offset);

/// An outline, given by the distance to it: negative inside. Edges, bevels and soft shadows are
/// all functions of that distance.
struct Shape {
    Rect bounds;
    std::function<float(Point)> distance;

    Shape grown(float margin) const;
    Shape moved(Point offset) const;

    /// A line of this width along the edge.
    Shape outline(float width) const;

    /// The unit vector in which the distance grows.
    Point outward(Point at) const;
};

Shape operator|(const Shape& a, const Shape& b);
Shape operator&(const Shape& a, const Shape& b);
Shape operator-(const Shape& a, const Shape& b);

Shape circle(Point centre, float radius);
Shape rectangle(const Rect& rect, float cornerRadius = 0.0F);
Shape polygon(std::vector<Point> corners);
Shape regularPolygon(Point centre, float radius, int corners, float firstAngle);

// Strokes have round ends.

Shape stroke(std::vector<Point> points, float width);
Shape arc(Point centre, float radius, float fromAngle, float toAngle, float width);

}  // namespace artwork
