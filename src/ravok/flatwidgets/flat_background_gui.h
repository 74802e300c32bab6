#pragma once

#include <cstdint>
#include <span>

#include "ravok/graphics/image.h"
#include "ravok/gui/graphics.h"
#include "ravok/gui/scaled_image.h"

namespace ravok {

/// An editor whose own drawing is one picture, stretched to its size. The picture replaces all that
/// the compositor made, so only widgets of the raw layer show on it.
class FlatBackgroundGUI : public GUIGraphics {
public:
    /// `encodedPicture` is part of the program, so it stops the process if it does not decode.
    FlatBackgroundGUI(const SizeConstraints& constraints, std::span<const uint8_t> encodedPicture);

    void onDrawRaw(ImageRef<RGBA8> rawMap, std::span<const Box> dirtyRects) override;

private:
    OwnedImage<RGBA8> background_;
    ScaledImage backgroundResized_;
};

}  // namespace ravok
