#pragma once

// libpng as a second opinion. Whatever it objects to ends the process, with its message.

#include "rarez/image.h"
#include "support/bytes.h"

namespace support {

/// The content of a file, as the format lays it out.
struct PngContent {
    int width = 0;
    int height = 0;
    int colourType = 0;
    int depth = 0;
    bool interlaced = false;
    int filter = -1;  ///< for every row; -1 leaves the choice to libpng
    Bytes rows;       ///< packed and big-endian
    Bytes palette;    ///< red, green and blue for each entry
    Bytes paletteAlpha;
    std::vector<uint16_t> colourKey;
};

/// The content that holds an `rgba8` picture.
PngContent pngContentOf(const rarez::Image& picture);

Bytes libpngEncode(const PngContent& content);

enum class PngTarget {
    natural,  ///< 8 or 16 bits in native order, with palette and transparency resolved
    rgba8,
};

/// What libpng makes of a file.
struct LibpngPicture {
    int colourType = 0;  ///< in the file's header
    int depth = 0;       ///< in the file's header
    int width = 0;
    int height = 0;
    Bytes pixels;  ///< all rows, top first and without gaps
};

LibpngPicture libpngDecode(std::span<const uint8_t> file, PngTarget target);

}  // namespace support
