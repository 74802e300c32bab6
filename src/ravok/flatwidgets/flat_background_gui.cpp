#include "ravok/flatwidgets/flat_background_gui.h"

namespace ravok {

FlatBackgroundGUI::FlatBackgroundGUI(const SizeConstraints& constraints,
                                     std::span<const uint8_t> encodedPicture)
    : GUIGraphics(constraints, flagRaw | flagAnimated),
      background_(decodeEmbeddedPicture(encodedPicture)),
      backgroundResized_(background_.toRef(), kResizePlainChannels) {}

void FlatBackgroundGUI::onDrawRaw(ImageRef<RGBA8> rawMap, std::span<const Box> dirtyRects) {
    const ImageRef<const RGBA8> picture = backgroundResized_.at(width(), height());
    for (const Box& rect : dirtyRects) picture.crop(rect).blitTo(rawMap.crop(rect));
}

}  // namespace ravok
