#include "ravok/gui/element_canvas.h"

namespace ravok {

void ElementCanvas::draw(ImageRef<RGBA8> rawMap, std::span<const Box> dirtyRects,
                         FunctionRef<void(Canvas&)> drawShapes) {
    // Also when this draw has no use for it, so that a later one need not allocate.
    if (scratch_.bounds() != rawMap.bounds()) {
        scratch_.size(rawMap.w, rawMap.h);
        scratch_.toRef().fillAll({});
    }

    if (dirtyRects.size() == 1 && dirtyRects[0] == rawMap.bounds()) {
        canvas_.initialize(rawMap);
        return drawShapes(canvas_);
    }

    const ImageRef<RGBA8> scratch = scratch_.toRef();
    for (const Box& rect : dirtyRects) rawMap.crop(rect).blitTo(scratch.crop(rect));
    canvas_.initialize(scratch);
    drawShapes(canvas_);
    for (const Box& rect : dirtyRects) scratch.crop(rect).blitTo(rawMap.crop(rect));
}

}  // namespace ravok
