#pragma once

// A plain SQZ encoder for round trips: the forward wavelet transform, and every bit plane of
// every subband in the order that the decoder reads them. Grey and YCoCg-R pictures come back
// exactly; any prefix of the stream after its header is a coarser version of the picture. Its
// scan orders are its own, written as plain loops and recursion, so that a fault in the
// decoder's does not cancel out in a round trip.

#include <cstdint>
#include <utility>
#include <vector>

#include "rarez/codecs/sqz/sqz.h"
#include "support/bytes.h"

namespace support {

struct SqzSettings {
    uint32_t width = 8;
    uint32_t height = 8;
    rarez::sqz::ColourMode colourMode = rarez::sqz::ColourMode::grey;
    uint32_t levels = 1;
    rarez::sqz::ScanOrder scanOrder = rarez::sqz::ScanOrder::raster;
    bool chromaDelay = false;
};

using SqzPosition = std::pair<uint32_t, uint32_t>;  ///< x, y

/// Every position of a width x height subband, in the order that `order` visits them.
std::vector<SqzPosition> sqzScanOrder(rarez::sqz::ScanOrder order, uint32_t width, uint32_t height);

Bytes sqzHeader(const SqzSettings& settings);

/// Codes planes that are already in the colour space of the mode: one or three planes of
/// width x height values, one after the other.
Bytes encodeSqzPlanes(const SqzSettings& settings, std::vector<int16_t> planes);

/// Codes `gray8` pixels (grey mode) or `rgb8` ones (YCoCg-R mode).
Bytes encodeSqz(const SqzSettings& settings, const Bytes& pixels);

}  // namespace support
