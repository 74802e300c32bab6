#include "support/polygon_area.h"

#include <cstddef>

namespace support {
namespace {

/// The part of the polygon where `inside`, a linear function of the position, is not negative.
template <class Inside>
Polygon clip(const Polygon& polygon, Inside inside) {
    Polygon kept;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Corner a = polygon[i];
        const Corner b = polygon[(i + 1) % polygon.size()];
        if (inside(a) >= 0) kept.push_back(a);
        if ((inside(a) >= 0) != (inside(b) >= 0)) {
            const double t = inside(a) / (inside(a) - inside(b));
            kept.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
        }
    }
    return kept;
}

}  // namespace

double signedAreaInPixel(const Polygon& polygon, int x, int y) {
    Polygon part = clip(polygon, [=](Corner c) { return c.x - x; });
    part = clip(part, [=](Corner c) { return x + 1 - c.x; });
    part = clip(part, [=](Corner c) { return c.y - y; });
    part = clip(part, [=](Corner c) { return y + 1 - c.y; });

    double twiceArea = 0;
    for (size_t i = 0; i < part.size(); ++i) {
        const Corner a = part[i];
        const Corner b = part[(i + 1) % part.size()];
        twiceArea += a.y * b.x - a.x * b.y;
    }
    return twiceArea / 2;
}

}  // namespace support
