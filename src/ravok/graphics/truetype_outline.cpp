#include "ravok/graphics/truetype_outline.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "ravok/graphics/rounding.h"

namespace ravok {
namespace {

// The flags of a point in a simple glyph.
constexpr uint8_t kOnCurve = 1 << 0;
constexpr uint8_t kShortX = 1 << 1;
constexpr uint8_t kShortY = 1 << 2;
constexpr uint8_t kRepeat = 1 << 3;
constexpr uint8_t kSameOrPositiveX = 1 << 4;
constexpr uint8_t kSameOrPositiveY = 1 << 5;

// The flags of a component in a composite glyph.
constexpr uint16_t kWordArguments = 1 << 0;
constexpr uint16_t kArgumentsAreOffsets = 1 << 1;
constexpr uint16_t kHasScale = 1 << 3;
constexpr uint16_t kMoreComponents = 1 << 5;
constexpr uint16_t kHasTwoScales = 1 << 6;
constexpr uint16_t kHasMatrix = 1 << 7;
constexpr uint16_t kScaledOffsets = 1 << 11;

/// A point as the font stores it.
struct ControlPoint {
    int16_t x = 0;
    int16_t y = 0;
    uint8_t flags = 0;
    bool endsContour = false;

    bool onCurve() const { return (flags & kOnCurve) != 0; }
};

/// (x, y) becomes (a x + c y + dx, b x + d y + dy).
struct Transform {
    float a = 1, b = 0, c = 0, d = 1;
    float dx = 0, dy = 0;

    ControlPoint operator()(ControlPoint point) const {
        const float x = point.x;
        const float y = point.y;
        point.x = static_cast<int16_t>(truncateToInt(a * x + c * y + dx));
        point.y = static_cast<int16_t>(truncateToInt(b * x + d * y + dy));
        return point;
    }
};

void readFlags(ttf_bytes& data, std::span<ControlPoint> points) {
    uint8_t flags = 0;
    uint8_t repeats = 0;
    for (ControlPoint& point : points) {
        if (repeats > 0) {
            --repeats;
        } else {
            flags = data.takeU8();
            if (flags & kRepeat) repeats = data.takeU8();
        }
        point.flags = flags;
    }
}

/// One axis of all points, each stored as its distance from the one before.
void readCoordinates(ttf_bytes& data, std::span<ControlPoint> points, int16_t ControlPoint::*axis,
                     uint8_t isShort, uint8_t sameOrPositive) {
    int16_t value = 0;
    for (ControlPoint& point : points) {
        if (point.flags & isShort) {
            const int32_t distance = data.takeU8();
            value += point.flags & sameOrPositive ? distance : -distance;
        } else if (!(point.flags & sameOrPositive)) {
            value += data.takeI16();
        }
        point.*axis = value;
    }
}

/// A component has two: its offsets, or else the numbers of two points that must meet.
int32_t readArgument(ttf_bytes& data, uint16_t flags) {
    const bool isSigned = (flags & kArgumentsAreOffsets) != 0;
    if (flags & kWordArguments) return isSigned ? data.takeI16() : data.takeU16();
    return isSigned ? static_cast<int8_t>(data.takeU8()) : data.takeU8();
}

Transform readMatrix(ttf_bytes& data, uint16_t flags) {
    constexpr float kF2Dot14One = 1 << 14;
    const auto next = [&data] { return data.takeI16() / kF2Dot14One; };
    if (flags & kHasScale) {
        const float scale = next();
        return {.a = scale, .d = scale};
    }
    if (flags & kHasTwoScales) return {.a = next(), .d = next()};
    if (flags & kHasMatrix) return {.a = next(), .b = next(), .c = next(), .d = next()};
    return {};
}

void moveByOffsets(Transform& transform, uint16_t flags, int32_t dx, int32_t dy) {
    const bool scaled = (flags & kScaledOffsets) != 0;
    transform.dx = dx * (scaled ? std::hypot(transform.a, transform.b) : 1.0F);
    transform.dy = dy * (scaled ? std::hypot(transform.c, transform.d) : 1.0F);
}

/// Far more than a real glyph has. It ends components that include each other.
constexpr int32_t kMaxComponents = 128;

constexpr size_t kGlyphHeaderSize = 10;

/// Gathers the points of a glyph and, for a composite, those of its components.
class PointReader {
public:
    PointReader(const ttf_fontinfo& info, uint32_t glyph) : info_(info) { readGlyph(glyph); }

    std::span<const ControlPoint> points() const { return points_.span(); }

private:
    void readGlyph(uint32_t glyph) {
        ttf_bytes data = ttf_GetGlyphData(info_, glyph);
        const int32_t numberOfContours = data.take(kGlyphHeaderSize).i16(0);
        if (numberOfContours > 0) readSimple(data, numberOfContours);
        if (numberOfContours < 0) readComposite(data);
    }

    void readSimple(ttf_bytes data, size_t contours) {
        const ttf_bytes contourEnds = data.take(2 * contours);
        const size_t instructionLength = data.takeU16();
        data.take(instructionLength);

        const size_t first = points_.size();
        points_.resize(first + contourEnds.u16(2 * (contours - 1)) + 1);
        const std::span<ControlPoint> points = points_.span().subspan(first);
        for (size_t i = 0; i < contours; ++i) {
            const size_t end = contourEnds.u16(2 * i);
            if (end < points.size()) points[end].endsContour = true;
        }
        readFlags(data, points);
        readCoordinates(data, points, &ControlPoint::x, kShortX, kSameOrPositiveX);
        readCoordinates(data, points, &ControlPoint::y, kShortY, kSameOrPositiveY);
    }

    void readComposite(ttf_bytes data) {
        const size_t glyphStart = points_.size();
        uint16_t flags = kMoreComponents;
        while ((flags & kMoreComponents) && ++components_ <= kMaxComponents) {
            flags = data.takeU16();
            const uint16_t glyph = data.takeU16();
            const int32_t first = readArgument(data, flags);
            const int32_t second = readArgument(data, flags);
            Transform transform = readMatrix(data, flags);

            const size_t start = points_.size();
            readGlyph(glyph);
            if (flags & kArgumentsAreOffsets) {
                moveByOffsets(transform, flags, first, second);
            } else {
                anchor(transform, start + second, glyphStart + first);
            }
            for (ControlPoint& point : points_.span().subspan(start)) point = transform(point);
        }
    }

    /// Chooses the offsets that put point number `moving` on point number `fixed`.
    void anchor(Transform& transform, size_t moving, size_t fixed) const {
        if (moving >= points_.size() || fixed >= points_.size()) return;
        const ControlPoint moved = transform(points_[moving]);
        transform.dx = points_[fixed].x - moved.x;
        transform.dy = points_[fixed].y - moved.y;
    }

    const ttf_fontinfo& info_;
    Vec<ControlPoint> points_;
    int32_t components_ = 0;
};

std::optional<Box> unite(const std::optional<Box>& a, const Box& b) {
    if (!a) return b;
    return Box{std::min(a->minX, b.minX), std::min(a->minY, b.minY), std::max(a->maxX, b.maxX),
               std::max(a->maxY, b.maxY)};
}

/// The box around a glyph's points, without reading them: the box stored with a simple glyph holds
/// its points, and a composite's is that of its components' boxes, each moved as its points are.
class BoxReader {
public:
    BoxReader(const ttf_fontinfo& info, uint32_t glyph) : info_(info) { box_ = readGlyph(glyph); }

    /// Nothing for a glyph without outline.
    const std::optional<Box>& box() const { return box_; }
    /// A component placed by point numbers can only be placed with its points.
    bool needsPoints() const { return needsPoints_; }

private:
    std::optional<Box> readGlyph(uint32_t glyph) {
        ttf_bytes data = ttf_GetGlyphData(info_, glyph);
        const int32_t numberOfContours = data.take(kGlyphHeaderSize).i16(0);
        if (numberOfContours < 0) return readComposite(data);
        return numberOfContours > 0 ? ttf_GetGlyphBox(info_, glyph) : std::nullopt;
    }

    std::optional<Box> readComposite(ttf_bytes data) {
        std::optional<Box> box;
        uint16_t flags = kMoreComponents;
        while ((flags & kMoreComponents) && ++components_ <= kMaxComponents) {
            flags = data.takeU16();
            const uint16_t glyph = data.takeU16();
            const int32_t first = readArgument(data, flags);
            const int32_t second = readArgument(data, flags);
            Transform transform = readMatrix(data, flags);
            if (!(flags & kArgumentsAreOffsets)) {
                needsPoints_ = true;
                return std::nullopt;
            }
            moveByOffsets(transform, flags, first, second);
            if (const std::optional<Box> part = readGlyph(glyph)) {
                box = unite(box, moved(*part, transform));
            }
        }
        return box;
    }

    /// Each coordinate of a moved point depends on x and y monotonically, and so its box is that of
    /// the moved corners.
    static Box moved(const Box& box, const Transform& transform) {
        std::optional<Box> corners;
        for (const int32_t x : {box.minX, box.maxX}) {
            for (const int32_t y : {box.minY, box.maxY}) {
                const ControlPoint corner =
                    transform({.x = static_cast<int16_t>(x), .y = static_cast<int16_t>(y)});
                corners = unite(corners, {corner.x, corner.y, corner.x, corner.y});
            }
        }
        return *corners;
    }

    const ttf_fontinfo& info_;
    std::optional<Box> box_;
    int32_t components_ = 0;
    bool needsPoints_ = false;
};

/// The point on the curve that two neighbouring control points imply.
ControlPoint midpoint(const ControlPoint& a, const ControlPoint& b) {
    return {static_cast<int16_t>((a.x + b.x) >> 1), static_cast<int16_t>((a.y + b.y) >> 1),
            kOnCurve};
}

void appendContour(Vec<ttf_vertex>& vertices, std::span<const ControlPoint> points) {
    using Type = ttf_vertex::Type;
    const ControlPoint* control = nullptr;
    const auto drawTo = [&](const ControlPoint& end) {
        vertices.pushBack(control ? ttf_vertex{Type::curve, end.x, end.y, control->x, control->y}
                                  : ttf_vertex{Type::line, end.x, end.y});
    };
    const auto visit = [&](const ControlPoint& point) {
        if (point.onCurve()) {
            drawTo(point);
        } else if (control) {
            drawTo(midpoint(*control, point));
        }
        control = point.onCurve() ? nullptr : &point;
    };

    // The pen must start on the curve. If the first point is off it, that one is visited last.
    const ControlPoint& first = points.front();
    ControlPoint start = first;
    std::span<const ControlPoint> rest = points.subspan(1);
    if (!first.onCurve()) {
        if (rest.empty()) return;
        start = rest.front().onCurve() ? rest.front() : midpoint(first, rest.front());
        if (rest.front().onCurve()) rest = rest.subspan(1);
    }

    vertices.pushBack({Type::move, start.x, start.y});
    for (const ControlPoint& point : rest) visit(point);
    if (!first.onCurve()) visit(first);
    drawTo(start);
}

struct PrecisePoint {
    double x, y;
};

PrecisePoint midpoint(PrecisePoint a, PrecisePoint b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

/// Halves the curve until its middle lies close to its chord. Appends every point but `from`.
void ttf_tesselate_curve(Vec<ttf_point>& points, PrecisePoint from, PrecisePoint control,
                         PrecisePoint to, double flatnessSquared, int32_t depth) {
    constexpr int32_t kMaxDepth = 16;
    const PrecisePoint chordMiddle = midpoint(from, to);
    const PrecisePoint middle = midpoint(chordMiddle, control);  // (from + 2 control + to) / 4
    const double dx = chordMiddle.x - middle.x;
    const double dy = chordMiddle.y - middle.y;
    if (dx * dx + dy * dy > flatnessSquared && depth <= kMaxDepth) {
        ttf_tesselate_curve(points, from, midpoint(from, control), middle, flatnessSquared,
                            depth + 1);
        ttf_tesselate_curve(points, middle, midpoint(control, to), to, flatnessSquared, depth + 1);
    } else {
        points.pushBack({static_cast<float>(to.x), static_cast<float>(to.y)});
    }
}

}  // namespace

Vec<ttf_vertex> ttf_GetGlyphShape(const ttf_fontinfo& info, uint32_t glyph) {
    const PointReader reader(info, glyph);
    const std::span<const ControlPoint> points = reader.points();
    Vec<ttf_vertex> vertices;
    size_t start = 0;
    for (size_t end = 1; end <= points.size(); ++end) {
        if (!points[end - 1].endsContour) continue;
        appendContour(vertices, points.subspan(start, end - start));
        start = end;
    }
    return vertices;
}

std::optional<Box> ttf_GetGlyphOutlineBox(const ttf_fontinfo& info, uint32_t glyph) {
    const BoxReader boxes(info, glyph);
    if (!boxes.needsPoints()) return boxes.box();

    const PointReader reader(info, glyph);
    std::optional<Box> box;
    for (const ControlPoint& point : reader.points()) {
        box = unite(box, {point.x, point.y, point.x, point.y});
    }
    return box;
}

ttf_polygons ttf_FlattenCurves(std::span<const ttf_vertex> vertices, float flatness) {
    const auto precise = [](double x, double y) { return PrecisePoint{x, y}; };
    ttf_polygons polygons;
    PrecisePoint pen{0, 0};
    for (const ttf_vertex& vertex : vertices) {
        if (vertex.type == ttf_vertex::Type::move) polygons.contourLengths.pushBack(0);
        const size_t before = polygons.points.size();
        const PrecisePoint end = precise(vertex.x, vertex.y);
        if (vertex.type == ttf_vertex::Type::curve) {
            ttf_tesselate_curve(polygons.points, pen, precise(vertex.cx, vertex.cy), end,
                                flatness * flatness, 0);
        } else {
            polygons.points.pushBack({static_cast<float>(end.x), static_cast<float>(end.y)});
        }
        polygons.contourLengths.back() += polygons.points.size() - before;
        pen = end;
    }
    return polygons;
}

}  // namespace ravok
