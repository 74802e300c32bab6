#pragma once

// A glyph's outline: as lines and quadratic curves, and flattened into polygons. In font units.

#include <cstdint>
#include <optional>
#include <span>

#include "ravok/core/vec.h"
#include "ravok/graphics/truetype.h"

namespace ravok {

/// One step of the pen. Every contour begins with a move and ends where it began.
struct ttf_vertex {
    enum class Type : uint8_t { move = 1, line, curve };

    Type type;
    int16_t x, y;
    int16_t cx = 0, cy = 0;  ///< The control point of a curve.

    friend bool operator==(const ttf_vertex&, const ttf_vertex&) = default;
};

struct ttf_point {
    float x, y;
};

struct ttf_polygons {
    Vec<ttf_point> points;  ///< Those of all contours, one after the other.
    Vec<size_t> contourLengths;
};

/// Simple and composite glyphs alike. Empty for a glyph without outline.
Vec<ttf_vertex> ttf_GetGlyphShape(const ttf_fontinfo& info, uint32_t glyph);

/// The box around the points that the glyph is drawn from, in font units; nothing for a glyph
/// without outline. A composite's comes from its components' boxes, not from the box stored with
/// it, which fonts leave stale; the simple glyphs' stored boxes are trusted.
std::optional<Box> ttf_GetGlyphOutlineBox(const ttf_fontinfo& info, uint32_t glyph);

/// No line strays further than `flatness` from the curve that it stands for.
ttf_polygons ttf_FlattenCurves(std::span<const ttf_vertex> vertices, float flatness);

}  // namespace ravok
