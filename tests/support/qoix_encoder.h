#pragma once

// A plain QOIX encoder for round trips: it picks, pixel by pixel, the shortest code that the
// decoders know, so that a varied picture reaches most of them.

#include <cstdint>
#include <vector>

#include "support/bytes.h"

namespace support {

struct QoixHeader {
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t version = 1;
    uint8_t channels = 4;
    uint8_t bitDepth = 8;
    uint8_t alphaMode = 0;
    uint8_t compression = 0;
    float pixelAspectRatio = 1.0F;
    float verticalDPI = 72.0F;
};

Bytes qoixHeader(const QoixHeader& header);

/// `samples` holds `channels` values a pixel, 0 to 255 or 0 to 1023 by the depth. The version
/// and depth of the header choose the codec as the decoder does. Uncompressed.
Bytes encodeQoix(const QoixHeader& header, const std::vector<uint16_t>& samples);

/// The same file with its codec stream in one LZ4 block.
Bytes wrapInLz4(const Bytes& file);

}  // namespace support
