#pragma once

// Turns a glyph's outline into 8-bit coverage by the non-zero rule: exact along each scanline to
// 1/1024 pixel, and sampled on several scanlines within each row.

#include <cstdint>

#include "ravok/core/vec.h"
#include "ravok/graphics/image_ref.h"
#include "ravok/graphics/truetype.h"

namespace ravok {

/// From font units, y up, to pixels, y down: (x scaleX + shiftX, -y scaleY + shiftY).
struct ttf_placement {
    float scaleX, scaleY;
    float shiftX, shiftY;
};

/// One side of a polygon, upper end first; x is in pixels and y in scanlines.
struct ttf_edge {
    float x0, y0, x1, y1;
    bool invert;  ///< The outline runs downward here.
};

/// An edge that crosses the current scanline.
struct ttf_active_edge {
    int32_t x;   ///< From the bitmap's left side, in fixed point.
    int32_t dx;  ///< Its change from one scanline to the next.
    float ey;    ///< Where the edge ends.
    int32_t direction;
};

/// The lists that the rasteriser reuses from glyph to glyph. For one thread at a time.
struct ttf_workspace {
    Vec<ttf_edge> edges;
    Vec<ttf_edge> sortScratch;
    Vec<ttf_active_edge> active;
};

/// The pixels that the glyph touches; (0, 0, 0, 0) for a glyph without outline.
Box ttf_GetGlyphBitmapBox(const ttf_fontinfo& info, uint32_t glyph, const ttf_placement& placement);

/// Overwrites `bitmap`, whose top left pixel is that of the glyph's bitmap box.
void ttf_MakeGlyphBitmapSubpixel(const ttf_fontinfo& info, ttf_workspace& workspace,
                                 ImageRef<L8> bitmap, uint32_t glyph,
                                 const ttf_placement& placement);

}  // namespace ravok
