#pragma once

#include <cstdint>
#include <span>

#include "rarez/image.h"
#include "rarez/io.h"

namespace rarez {

/// Reads an SQZ file from the start of the stream into `gray8` or `rgb8`, before the flags apply.
/// The stream may end anywhere after its header: what arrived is decoded as well as it can be.
void loadSQZ(Image& image, IOStream& stream, int flags);

namespace sqz {

enum class ColourMode : int32_t { grey, ycocgR, oklab, logL1 };
enum class ScanOrder : int32_t { raster, snake, morton, hilbert };

/// The header as decoded.
struct SQZ_image_descriptor_t {
    ColourMode colourMode = ColourMode::grey;
    ScanOrder scanOrder = ScanOrder::raster;
    uint64_t width = 0;
    uint64_t height = 0;
    uint64_t levels = 0;  ///< of the wavelet transform
    uint64_t planes = 0;  ///< and so channels: 1 for grey, 3 for colour
    bool chromaDelay = false;
};

enum SQZResult : int {
    kSqzDecoded = 0,
    kSqzOutOfMemory = -1,
    kSqzBadArguments = -2,  ///< or a header that is cut short, or nothing after it
    kSqzDestinationTooSmall = -3,
    kSqzBadHeader = -4,
};

/// Decodes `source` into rows of `pitch` bytes, which must be width x planes: `destinationSize`
/// bytes hold exactly the picture. Given a destination smaller than that, null included, stores
/// the size that it needs in `destinationSize` and returns `kSqzDestinationTooSmall`.
/// `descriptor`, if given, receives any valid header.
int SQZ_decode(std::span<const uint8_t> source, uint8_t* destination, size_t pitch,
               uint64_t& destinationSize, SQZ_image_descriptor_t* descriptor);

}  // namespace sqz
}  // namespace rarez
