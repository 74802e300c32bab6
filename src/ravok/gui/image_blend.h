#pragma once

// Laying a widget's picture over a layer, within the dirty rectangles. Every channel, alpha too,
// becomes trunc((over * weight + under * (255 - weight)) / 255), as in `blendColor`.

#include <span>

#include "ravok/graphics/image_ref.h"

namespace ravok {

/// Each pixel of `picture` is weighted by its own alpha.
void blendByAlpha(ImageRef<const RGBA8> picture, ImageRef<RGBA8> layer, std::span<const Box> rects);

/// Each pixel of `picture` is weighted by the same pixel of `opacity`.
void blendByOpacity(ImageRef<const RGBA8> picture, ImageRef<const L8> opacity,
                    ImageRef<RGBA8> layer, std::span<const Box> rects);
void blendByOpacity(ImageRef<const L16> picture, ImageRef<const L8> opacity, ImageRef<L16> layer,
                    std::span<const Box> rects);

}  // namespace ravok
