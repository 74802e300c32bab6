#pragma once

// The mipmap filters and samplers, one channel of one pixel at a time and in double precision.

#include "ravok/graphics/mipmap.h"

namespace support {

/// Builds the whole of `level`. For `RGBA8` and `L16`.
template <class Pixel>
void plainGenerateLevel(ravok::Quality quality, ravok::ImageRef<Pixel> level,
                        ravok::ImageRef<const Pixel> previous);

/// The coordinates are the image's own. For `RGBA8`, `L16` and `RGBA16`.
template <class Pixel>
double plainLinearSample(ravok::ImageRef<const Pixel> image, int channel, double x, double y);

template <class Pixel>
double plainCubicSample(ravok::ImageRef<const Pixel> image, int channel, double x, double y);

}  // namespace support
