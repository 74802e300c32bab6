#pragma once

#include <cstddef>
#include <cstdint>

#include "rarez/codecs/jpeg/frame.h"

namespace rarez::jpeg {

/// Writes one line of pixels (1, 3 or 4 bytes each: grey, RGB, or RGB with alpha 255) from one
/// MCU row of samples: MCU after MCU, `mcuStride` bytes apart, each holding its blocks in the
/// frame's order. `line` is the line within the MCU row. Colour is YCbCr as JFIF defines it; grey
/// from colour weighs red, green and blue as 0.299, 0.587 and 0.114.
///
/// Chroma at half resolution across or down is repeated. The 2x2 layout's chroma must come at
/// full resolution already, as four blocks each after the four luma blocks.
using LineConverter = void (*)(const uint8_t* samples, size_t mcuStride, int line, int width,
                               uint8_t* pixels);

LineConverter lineConverterFor(Layout layout, int channels);

}  // namespace rarez::jpeg
