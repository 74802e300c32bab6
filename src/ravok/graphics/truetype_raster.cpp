#include "ravok/graphics/truetype_raster.h"

#include <algorithm>
#include <span>

#include "ravok/core/tim_sort.h"
#include "ravok/graphics/rounding.h"
#include "ravok/graphics/truetype_outline.h"

namespace ravok {
namespace {

constexpr float kFlatnessPixels = 0.35F;

constexpr int32_t kFractionBits = 10;
constexpr int32_t kOnePixel = 1 << kFractionBits;

/// Small glyphs need the finer sampling. Both counts divide 255, so full coverage is exact.
int32_t scanlinesPerRow(int32_t bitmapHeight) {
    return bitmapHeight < 8 ? 15 : 5;
}

void collectEdges(Vec<ttf_edge>& edges, const ttf_polygons& polygons,
                  const ttf_placement& placement, int32_t scanlines) {
    const auto place = [&](ttf_point point) {
        return ttf_point{point.x * placement.scaleX + placement.shiftX,
                         (point.y * -placement.scaleY + placement.shiftY) * scanlines};
    };
    edges.clear();
    std::span<const ttf_point> rest = polygons.points.span();
    for (const size_t length : polygons.contourLengths) {
        ttf_point from = place(rest[length - 1]);
        for (const ttf_point& point : rest.first(length)) {
            const ttf_point to = place(point);
            if (from.y < to.y) edges.pushBack({from.x, from.y, to.x, to.y, true});
            if (from.y > to.y) edges.pushBack({to.x, to.y, from.x, from.y, false});
            from = to;
        }
        rest = rest.subspan(length);
    }
}

/// Moves the edges on by one scanline, drops those that have ended, and restores the order by x.
void advance(Vec<ttf_active_edge>& active, float scanY) {
    size_t kept = 0;
    for (ttf_active_edge edge : active) {
        if (edge.ey <= scanY) continue;
        edge.x += edge.dx;
        size_t place = kept++;
        for (; place > 0 && active[place - 1].x > edge.x; --place)
            active[place] = active[place - 1];
        active[place] = edge;
    }
    active.resize(kept);
}

void activate(Vec<ttf_active_edge>& active, const ttf_edge& edge, float scanY, int32_t originX) {
    const float dxdy = (edge.x1 - edge.x0) / (edge.y1 - edge.y0);
    const float crossing = edge.x0 + dxdy * (scanY - edge.y0);
    const ttf_active_edge entry{
        .x = floorToInt(kOnePixel * crossing) - floorToInt(kOnePixel * static_cast<float>(originX)),
        .dx = truncateToInt(kOnePixel * dxdy),
        .ey = edge.y1,
        .direction = edge.invert ? 1 : -1,
    };
    size_t place = active.size();
    active.pushBack(entry);
    for (; place > 0 && active[place - 1].x >= entry.x; --place) active[place] = active[place - 1];
    active[place] = entry;
}

/// Adds `weight` to each pixel between two fixed-point positions, and a share of it at the ends.
void addSpan(std::span<L8> row, int32_t from, int32_t to, int32_t weight) {
    const auto width = static_cast<int32_t>(row.size());
    const int32_t first = from >> kFractionBits;
    const int32_t last = to >> kFractionBits;
    if (first >= width || last < 0) return;

    const auto addPart = [&](int32_t x, int32_t length) {
        if (x >= 0 && x < width) row[x].l += (length * weight) >> kFractionBits;
    };
    if (first == last) return addPart(first, to - from);
    addPart(first, kOnePixel - (from & (kOnePixel - 1)));
    addPart(last, to & (kOnePixel - 1));
    for (int32_t x = std::max(first + 1, 0); x < std::min(last, width); ++x) row[x].l += weight;
}

void addSpans(std::span<L8> row, std::span<const ttf_active_edge> active, int32_t weight) {
    int32_t winding = 0;
    int32_t start = 0;
    for (const ttf_active_edge& edge : active) {
        if (winding == 0) start = edge.x;
        winding += edge.direction;
        if (winding == 0) addSpan(row, start, edge.x, weight);
    }
}

void ttf_rasterize_sorted_edges(ttf_workspace& workspace, ImageRef<L8> bitmap, const Box& box,
                                int32_t scanlines) {
    const int32_t weight = UINT8_MAX / scanlines;
    const ttf_edge* next = workspace.edges.begin();
    workspace.active.clear();
    bitmap.fillAll(L8{0});
    for (int32_t row = 0; row < bitmap.h; ++row) {
        for (int32_t line = 0; line < scanlines; ++line) {
            const float scanY = static_cast<float>(box.minY + row) * scanlines + line + 0.5F;
            advance(workspace.active, scanY);
            for (; next != workspace.edges.end() && next->y0 <= scanY; ++next) {
                if (next->y1 > scanY) activate(workspace.active, *next, scanY, box.minX);
            }
            addSpans(bitmap.scanline(row), workspace.active.span(), weight);
        }
    }
}

void ttf_rasterize(ttf_workspace& workspace, ImageRef<L8> bitmap, const Box& box,
                   const ttf_polygons& polygons, const ttf_placement& placement) {
    const int32_t scanlines = scanlinesPerRow(bitmap.h);
    collectEdges(workspace.edges, polygons, placement, scanlines);
    timSort(workspace.edges.span(), workspace.sortScratch,
            [](const ttf_edge& a, const ttf_edge& b) { return (a.y0 > b.y0) - (a.y0 < b.y0); });
    ttf_rasterize_sorted_edges(workspace, bitmap, box, scanlines);
}

}  // namespace

Box ttf_GetGlyphBitmapBox(const ttf_fontinfo& info, uint32_t glyph,
                          const ttf_placement& placement) {
    const std::optional<Box> box = ttf_GetGlyphOutlineBox(info, glyph);
    if (!box) return {};
    return {floorToInt(box->minX * placement.scaleX + placement.shiftX),
            floorToInt(-box->maxY * placement.scaleY + placement.shiftY),
            ceilToInt(box->maxX * placement.scaleX + placement.shiftX),
            ceilToInt(-box->minY * placement.scaleY + placement.shiftY)};
}

void ttf_MakeGlyphBitmapSubpixel(const ttf_fontinfo& info, ttf_workspace& workspace,
                                 ImageRef<L8> bitmap, uint32_t glyph,
                                 const ttf_placement& placement) {
    if (bitmap.bounds().empty()) return;
    const Vec<ttf_vertex> shape = ttf_GetGlyphShape(info, glyph);
    const float flatness = kFlatnessPixels / std::min(placement.scaleX, placement.scaleY);
    ttf_rasterize(workspace, bitmap, ttf_GetGlyphBitmapBox(info, glyph, placement),
                  ttf_FlattenCurves(shape.span(), flatness), placement);
}

}  // namespace ravok
