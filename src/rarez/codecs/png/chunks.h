#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "rarez/codecs/png/format.h"
#include "rarez/io.h"
#include "rarez/types.h"

namespace rarez::png {

struct Palette {
    /// Red, green, blue and alpha. Entries that the file leaves out are transparent black.
    std::array<std::array<uint8_t, 4>, 256> entries{};
    size_t length = 0;
    bool hasAlpha = false;
};

/// The samples of the one colour that is transparent, in the scale of the decoded pixels.
using ColourKey = std::array<uint16_t, 3>;

/// What the chunks of a file hold, up to its compressed pixels.
struct pngdec_state {
    Header header;
    Palette palette;
    std::optional<ColourKey> colourKey;
    Buffer<uint8_t> compressed;  ///< all IDAT chunks in one piece
    bool isRawDeflate = false;   ///< announced by a CgBI chunk
    float pixelAspectRatio = kUnknown;
    float verticalDPI = kUnknown;
};

/// Reads from the signature to IEND, or to the end of a stream that has none. Checksums are not
/// verified, and gamma and colour-space chunks are ignored.
std::optional<pngdec_state> pngdec_parse(IOStream& stream);

}  // namespace rarez::png
