#pragma once

// Conversion between any two pixel types, a row at a time, by way of one intermediate type.
//
// Results are rounded half up and saturate; NaN gives 0. Colour becomes grey without luminance
// weights: through `rgba8` it is the red byte, through `rgbaF32` the mean of the three.

#include <cstddef>
#include <cstdint>

#include "rarez/types.h"

namespace rarez {

template <class Byte>
struct Rows {
    PixelType type;
    Byte* top;
    ptrdiff_t pitch;  ///< in bytes; may be negative
};

/// `rgba8` between 8-bit types without premultiplication, otherwise straight-alpha `rgbaF32`.
PixelType intermediateTypeFor(PixelType source, PixelType target);

/// `scratch` holds `width` pixels of the intermediate type, unless the two types are the same.
void scanlinesConvert(Rows<const uint8_t> source, Rows<uint8_t> target, int width, int height,
                      uint8_t* scratch);

// These two stop the process when `intermediate` is not one that the other type goes through.

void convertToIntermediateScanline(PixelType source, const uint8_t* row, PixelType intermediate,
                                   uint8_t* output, int width);
void convertFromIntermediate(PixelType intermediate, const uint8_t* row, PixelType target,
                             uint8_t* output, int width);

}  // namespace rarez
