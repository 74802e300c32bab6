#pragma once

#include "rarez/image.h"
#include "rarez/io.h"

namespace rarez {

/// Reads every colour type and depth, interlaced or not, from the start of the stream.
void loadPNG(Image& image, IOStream& stream, int flags);

}  // namespace rarez
