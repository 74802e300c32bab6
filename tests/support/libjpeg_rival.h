#pragma once

// libjpeg as a second opinion, with its accurate integer transform. Whatever it objects to ends
// the process, with its message.

#include <span>

#include "rarez/image.h"
#include "support/bytes.h"

namespace support {

enum class Upsampling {
    smooth,    ///< libjpeg's default, which interpolates chroma
    repeated,  ///< each chroma sample covers its pixels unchanged
};

struct JpegSettings {
    int quality = 90;
    bool gray = false;
    int horizontalSampling = 2;  ///< of luma; chroma is sampled 1x1
    int verticalSampling = 2;
    bool progressive = false;
    int restartInterval = 0;  ///< in MCUs
};

/// Encodes the colour of an `rgba8` picture.
Bytes libjpegEncode(const rarez::Image& picture, const JpegSettings& settings);

/// `gray8` or `rgb8`, as the file holds it.
rarez::Image libjpegDecode(std::span<const uint8_t> file,
                           Upsampling upsampling = Upsampling::smooth);

}  // namespace support
