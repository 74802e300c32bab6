#pragma once

#include <span>

#include "ravok/canvas/canvas.h"
#include "ravok/core/function_ref.h"
#include "ravok/graphics/image.h"

namespace ravok {

/// The canvas of an element that draws shapes into the raw layer.
///
/// A canvas rounds a little differently depending on where it is clipped, which would leave seams
/// along the dirty rectangles. So the shapes are always drawn over the whole element, on a scratch
/// image if need be, and only the dirty pixels are kept.
class ElementCanvas {
public:
    /// Calls `drawShapes` once, with a fresh canvas in the element's own coordinates.
    void draw(ImageRef<RGBA8> rawMap, std::span<const Box> dirtyRects,
              FunctionRef<void(Canvas&)> drawShapes);

private:
    Canvas canvas_;
    OwnedImage<RGBA8> scratch_;
};

}  // namespace ravok
