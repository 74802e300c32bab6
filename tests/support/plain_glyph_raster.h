#pragma once

// The glyph rasteriser's coverage, worked out the slow way: every scanline of every row is taken
// on its own, and each edge's crossing is found from where the edge first met a scanline and how
// far it has stepped since, with no list of active edges kept from one scanline to the next.

#include <vector>

#include "ravok/graphics/image.h"
#include "ravok/graphics/truetype_raster.h"

namespace support {

struct OutlinePoint {
    float x;
    float y;
};

/// Closed contours in font units, y up.
using GlyphPolygons = std::vector<std::vector<OutlinePoint>>;

/// The coverage of the pixels of `box` (x right, y down), by the non-zero rule. A row is sampled
/// on 15 scanlines when the box is under 8 rows high and on 5 otherwise, each worth 255 / that
/// count; crossings are kept to 1/1024 pixel, and the pixels at a span's ends get the share that
/// it covers of them, truncated.
ravok::OwnedImage<ravok::L8> plainGlyphCoverage(const GlyphPolygons& polygons,
                                                const ravok::ttf_placement& placement,
                                                const ravok::Box& box);

}  // namespace support
