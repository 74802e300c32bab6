#pragma once

#include <cstdint>
#include <span>

#include "rarez/types.h"

namespace rarez::jpeg {

/// What a file says about the shape and size of its pixels. A value that a file gives as zero, or
/// as a fraction over zero, stays unknown.
struct Density {
    float pixelAspectRatio = kUnknown;
    float verticalDPI = kUnknown;
};

/// The density fields of a JFIF APP0 segment. Units 0 give only the aspect ratio, 1 dots per
/// inch, 2 dots per centimetre; other units leave the resolution as it was.
void readJfifDensity(int units, int horizontal, int vertical, Density& density);

/// The TIFF structure of an Exif APP1 segment, after its six-byte signature: the resolution tags
/// of every IFD in the chain, 72 dots per inch where none is given. False when it is malformed.
bool readExifDensity(std::span<const uint8_t> bytes, Density& density);

}  // namespace rarez::jpeg
