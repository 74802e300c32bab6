#include "support/plain_glyph_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace support {
namespace {

constexpr int64_t kOnePixel = 1024;  // crossings are kept in 1/1024 pixel

struct PlacedEdge {
    float x0, y0;  ///< The upper end: y in scanlines, growing downward.
    float x1, y1;
    int direction;  ///< +1 where the outline runs downward.
};

struct Crossing {
    int64_t x;
    int direction;
};

std::vector<PlacedEdge> placedEdges(const GlyphPolygons& polygons,
                                    const ravok::ttf_placement& placement, int scanlines) {
    const auto place = [&](OutlinePoint p) {
        return OutlinePoint{p.x * placement.scaleX + placement.shiftX,
                            (p.y * -placement.scaleY + placement.shiftY) * scanlines};
    };
    std::vector<PlacedEdge> edges;
    for (const std::vector<OutlinePoint>& contour : polygons) {
        OutlinePoint previous = place(contour.back());
        for (const OutlinePoint& point : contour) {
            const OutlinePoint current = place(point);
            if (previous.y < current.y) {
                edges.push_back({previous.x, previous.y, current.x, current.y, +1});
            } else if (previous.y > current.y) {
                edges.push_back({current.x, current.y, previous.x, previous.y, -1});
            }
            previous = current;
        }
    }
    std::stable_sort(edges.begin(), edges.end(),
                     [](const PlacedEdge& a, const PlacedEdge& b) { return a.y0 < b.y0; });
    return edges;
}

/// Adds the span from `from` to `to` (1/1024 pixel) to a row, `unit` for each whole pixel.
void addSpan(std::vector<int>& row, int64_t from, int64_t to, int unit) {
    const auto width = static_cast<int64_t>(row.size());
    const int64_t first = from >> 10;
    const int64_t last = to >> 10;
    if (first >= width || last < 0) return;
    if (first == last) {
        row[first] += static_cast<int>(((to - from) * unit) >> 10);
        return;
    }
    if (first >= 0) row[first] += static_cast<int>(((kOnePixel - (from & 1023)) * unit) >> 10);
    if (last < width) row[last] += static_cast<int>(((to & 1023) * unit) >> 10);
    for (int64_t x = std::max<int64_t>(first + 1, 0); x < std::min(last, width); ++x) {
        row[x] += unit;
    }
}

}  // namespace

ravok::OwnedImage<ravok::L8> plainGlyphCoverage(const GlyphPolygons& polygons,
                                                const ravok::ttf_placement& placement,
                                                const ravok::Box& box) {
    const int scanlines = box.height() < 8 ? 15 : 5;
    const int unit = 255 / scanlines;
    const std::vector<PlacedEdge> edges = placedEdges(polygons, placement, scanlines);
    const float firstScan = static_cast<float>(box.minY * scanlines) + 0.5F;

    ravok::OwnedImage<ravok::L8> bitmap(box.width(), box.height());
    for (int32_t y = 0; y < box.height(); ++y) {
        std::vector<int> row(box.width(), 0);
        for (int line = 0; line < scanlines; ++line) {
            const float scanY = static_cast<float>((box.minY + y) * scanlines + line) + 0.5F;
            std::vector<Crossing> crossings;
            for (const PlacedEdge& edge : edges) {
                // The first scanline at or below the edge's top, from where it steps down.
                const double steps = std::max(0.0, std::ceil(double{edge.y0} - firstScan));
                const float start = firstScan + static_cast<float>(steps);
                if (!(start <= scanY && scanY < edge.y1)) continue;
                const float dxdy = (edge.x1 - edge.x0) / (edge.y1 - edge.y0);
                const auto atStart = static_cast<int64_t>(
                    std::floor(1024.0F * (edge.x0 + dxdy * (start - edge.y0))));
                const auto step = static_cast<int64_t>(std::trunc(1024.0F * dxdy));
                crossings.push_back(
                    {atStart - kOnePixel * box.minX + step * static_cast<int64_t>(scanY - start),
                     edge.direction});
            }
            std::stable_sort(crossings.begin(), crossings.end(),
                             [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
            int winding = 0;
            int64_t spanStart = 0;
            for (const Crossing& crossing : crossings) {
                if (winding == 0) spanStart = crossing.x;
                winding += crossing.direction;
                if (winding == 0) addSpan(row, spanStart, crossing.x, unit);
            }
        }
        for (int32_t x = 0; x < box.width(); ++x) bitmap(x, y) = {static_cast<uint8_t>(row[x])};
    }
    return bitmap;
}

}  // namespace support
