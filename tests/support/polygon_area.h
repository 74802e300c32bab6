#pragma once

// How much of a pixel a polygon covers, by clipping and the shoelace formula: slow, in double
// precision, and with nothing in common with a scanline sweep.

#include <vector>

namespace support {

struct Corner {
    double x;
    double y;
};

using Polygon = std::vector<Corner>;

/// The mean winding number over pixel (x, y): positive where the polygon runs anticlockwise on the
/// screen, and beyond 1 where it overlaps itself.
double signedAreaInPixel(const Polygon& polygon, int x, int y);

}  // namespace support
