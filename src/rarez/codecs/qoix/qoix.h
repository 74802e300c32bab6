#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>

#include "rarez/image.h"
#include "rarez/io.h"
#include "rarez/loader.h"

namespace rarez {

/// Reads a QOIX file from the start of the stream: grey, grey with alpha, RGB or RGBA, with 8-bit
/// or 10-bit samples (delivered as 16-bit ones), straight or premultiplied, plain or LZ4-wrapped.
void loadQOIX(Image& image, IOStream& stream, int flags);

namespace qoix {

inline constexpr size_t kHeaderSize = 25;

/// The header as the file states it. `pitch` is set only once a codec accepts the header.
struct qoi_desc {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t pitch = 0;  ///< bytes from one output row to the next
    uint8_t version = 0;
    uint8_t channels = 0;
    uint8_t bitDepth = 0;
    uint8_t alphaMode = 0;  ///< 2 for premultiplied colour, 0 or 1 for straight
    uint8_t compression = 0;
    float pixelAspectRatio = std::numeric_limits<float>::quiet_NaN();
    float verticalDPI = std::numeric_limits<float>::quiet_NaN();
};

/// Unwraps the LZ4 block if there is one, and hands the stream to the codec that the header
/// names. Nothing when the header or the data is refused.
std::optional<DecodedPixels> qoix_lz4_decode(std::span<const uint8_t> file, qoi_desc& desc);

// The codecs, which take a file without compression. `channels` is 0 for the header's count;
// only the 8-bit colour codec also produces 3 or 4 channels from a file with the other count.

std::optional<DecodedPixels> qoix_decode(std::span<const uint8_t> file, qoi_desc& desc,
                                         int channels);
std::optional<DecodedPixels> qoiplane_decode(std::span<const uint8_t> file, qoi_desc& desc,
                                             int channels);
std::optional<DecodedPixels> qoi10b_decode(std::span<const uint8_t> file, qoi_desc& desc,
                                           int channels);
std::optional<DecodedPixels> qoiplane10_decode(std::span<const uint8_t> file, qoi_desc& desc,
                                               int channels);

}  // namespace qoix
}  // namespace rarez
