#pragma once

#include "rarez/image.h"
#include "rarez/io.h"

namespace rarez {

/// Reads every colour type and depth, interlaced or not, from the start of the stream.
void loadPNG(Image& image, IOStream& stream, int flags);

/// In the save flags: the compression level (0 to 10) plus 1, or 0 for the default.
inline constexpr int kSaveLevelMask = 0xF;
/// In the save flags: leave every row unfiltered.
inline constexpr int kSaveUnfiltered = 0x10;

/// Writes the first layer of an 8-bit or 16-bit picture that is not premultiplied, in one write.
/// `page` must be 0. False unless the stream took the whole file.
bool savePNG(const Image& image, IOStream& stream, int page = 0, int flags = 0);

}  // namespace rarez
