#pragma once

// The glyph rasteriser's coverage, worked out the slow way: every scanline of every row is taken
// on its own, and each edge's crossing is found from where the edge first met a scanline and how
// far it has stepped since, with no list of active edges kept from one scanline to the next.

#include <vector>

#include "ravok/graphics/image.h"
#include "ravok/graphics/truetype_raster.h"

namespace support {

struct GlyphPoint2 {
    float x;
    float y;
};

/// Closed contours in font units, y up.
using GlyphPolygons = std::vector<std::vector<GlyphPoint2>>;

/// The coverage of the pixels of `box` (x right, y down), by the non-zero rule.
ravok::OwnedImage<ravok::L8> plainGlyphCoverage(const GlyphPolygons& polygons,
                                                const ravok::ttf_placement& placement,
                                                const ravok::Box& box);

}  // namespace support
