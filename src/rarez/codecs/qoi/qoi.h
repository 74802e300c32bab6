#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "rarez/image.h"
#include "rarez/io.h"
#include "rarez/loader.h"

namespace rarez {

/// Reads a QOI file from the start of the stream into `rgb8` or `rgba8`, before the flags apply.
/// Data cut short decodes as far as it goes: the pixels after it repeat the last one.
void loadQOI(Image& image, IOStream& stream, int flags);

namespace qoi {

/// The header as the file states it, whether or not the decoder accepts it.
struct qoi_desc {
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t channels = 0;
    uint8_t colourSpace = 0;
};

/// `channels` is 3 or 4, or 0 for as many as the file has. Nothing when the file is refused.
std::optional<DecodedPixels> qoi_decode(std::span<const uint8_t> file, qoi_desc& desc,
                                        int channels);

}  // namespace qoi
}  // namespace rarez
