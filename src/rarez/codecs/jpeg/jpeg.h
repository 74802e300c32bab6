#pragma once

#include <optional>

#include "rarez/codecs/jpeg/status.h"
#include "rarez/image.h"
#include "rarez/io.h"
#include "rarez/loader.h"

namespace rarez {

/// Reads baseline, extended sequential and progressive Huffman-coded JPEG of 8-bit samples: grey,
/// or YCbCr whose chroma is sampled 1x1 and whose luma is sampled 1x1, 2x1, 1x2 or 2x2.
void loadJPEG(Image& image, IOStream& stream, int flags);

namespace jpeg {

/// Decodes the JPEG at the stream's position into `channels` bytes per pixel: 1 (grey), 3 (RGB),
/// 4 (RGB and alpha 255), or 0 for the file's own 1 or 3. A file that ends early decodes as far as
/// it goes. Nothing on failure, and `status` (when given) says why. Any other count gives nothing
/// before a byte is read, and leaves `status` as it was.
std::optional<DecodedPixels> decompress_jpeg_image_from_stream(IOStream& stream, int channels,
                                                               Status* status = nullptr);

}  // namespace jpeg
}  // namespace rarez
