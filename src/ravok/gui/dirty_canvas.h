#pragma once

#include <span>

#include "ravok/canvas/canvas.h"
#include "ravok/graphics/image_ref.h"

namespace ravok {

/// Calls `draw(rect)` for each dirty rectangle, with `canvas` clipped to it and set to the
/// element's own coordinates.
template <class Draw>
void drawOnCanvas(Canvas& canvas, ImageRef<RGBA8> rawMap, std::span<const Box> dirtyRects,
                  Draw draw) {
    for (const Box& rect : dirtyRects) {
        canvas.initialize(rawMap.crop(rect));
        canvas.translate(static_cast<float>(-rect.minX), static_cast<float>(-rect.minY));
        draw(rect);
    }
}

}  // namespace ravok
