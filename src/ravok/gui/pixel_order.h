#pragma once

// From the bytes (r, g, b, a) to those that a window shows, in place. A window is opaque.

#include "ravok/graphics/image_ref.h"
#include "ravok/window/window.h"

namespace ravok {

void convertToWindowOrder(ImageRef<RGBA8> image, WindowPixelFormat format);

void shuffleComponentsRGBA8ToARGB8AndForceAlphaTo255(ImageRef<RGBA8> image);

/// Opaque black, with its bytes in the order of `format`.
RGBA8 blackInWindowOrder(WindowPixelFormat format);

}  // namespace ravok
