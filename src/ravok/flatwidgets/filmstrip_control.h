#pragma once

#include <span>

#include "ravok/gui/drag_control.h"
#include "ravok/gui/image_blend.h"
#include "ravok/gui/scaled_image.h"

namespace ravok {

/// A knob or slider that shows its parameter's value as one frame of a picture strip. The value is
/// read when drawing, so a change from any thread shows in the next frame.
class UIFilmstripControl : public UIDragControl<> {
public:
    void reflow() override { strip_.setFrameSize(width(), height()); }

    void onDrawRaw(ImageRef<RGBA8> rawMap, std::span<const Box> dirtyRects) override {
        const int currentFrame = strip_.frameAt(param().getNormalized());
        blendByAlpha(strip_.cacheImage(currentFrame), rawMap, dirtyRects);
    }

protected:
    /// The pixels of `filmstrip` are borrowed for as long as the control is drawn.
    UIFilmstripControl(UIContext& context, DraggableParameter param,
                       ImageRef<const RGBA8> filmstrip, int numFrames, const ResizeMethod& method)
        : UIDragControl(context, flagRaw, param), strip_(filmstrip, numFrames, method) {}

private:
    Filmstrip strip_;
};

}  // namespace ravok
