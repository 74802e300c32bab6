#pragma once

#include <cstdint>
#include <vector>

#include "ravok/graphics/image_ref.h"

namespace artwork {

using Bytes = std::vector<uint8_t>;

Bytes encodeInFullColor(ravok::ImageRef<const ravok::RGBA8> picture);

/// With a byte for each pixel, a strip's previous frame lies within reach of the compressor. That
/// makes the file several times smaller, and as much quicker to decode.
Bytes encodeWithPalette(ravok::ImageRef<const ravok::RGBA8> picture);

}  // namespace artwork
