#pragma once

// libjpeg as a second opinion, with its accurate integer transform. Whatever it objects to ends
// the process, with its message.

#include <span>

#include "rarez/image.h"

namespace support {

enum class Upsampling {
    smooth,    ///< libjpeg's default, which interpolates chroma
    repeated,  ///< each chroma sample covers its pixels unchanged
};

/// `gray8` or `rgb8`, as the file holds it.
rarez::Image libjpegDecode(std::span<const uint8_t> file, Upsampling upsampling = Upsampling::smooth);

}  // namespace support
