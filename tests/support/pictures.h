#pragma once

// Pixels for the image codecs, to go in and as they come out.

#include "rarez/image.h"
#include "support/bytes.h"

namespace support {

/// A top-down, gapless record with a copy of `pixels`.
rarez::Image makePicture(rarez::PixelType type, int width, int height, const Bytes& pixels);

/// The record after `loadFromMemory`, failed or not.
rarez::Image loadPicture(std::span<const uint8_t> file, int flags = 0);

/// All rows of all layers, without gaps; nothing for a failed record.
Bytes pixelsOf(const rarez::Image& image);

/// Opaque `rgba8`, with the smooth areas, edges and grain of a photograph.
rarez::Image photograph(int width, int height);

/// `rgba8` frames of a shaded knob on a transparent ground, turned a little from one to the next.
rarez::Image knobStrip(int side, int frames);

}  // namespace support
