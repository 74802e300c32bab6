#pragma once

// From the samples that a file stores to the channels and depth that a caller wants. Each function
// consumes its pixels, and answers nothing when the heap refuses room for the new ones.

#include <optional>

#include "rarez/codecs/png/chunks.h"
#include "rarez/loader.h"

namespace rarez::png {

/// To 3 or 4 `channels`.
std::optional<DecodedPixels> pngdec_expand_palette(DecodedPixels indices, const Palette& palette,
                                                   int channels);

/// Adds alpha to grey or RGB pixels: none where they equal the key, full elsewhere.
std::optional<DecodedPixels> applyColourKey(DecodedPixels pixels, const ColourKey& key);

/// To 1 to 4 `channels`. One template serves both depths, so this is pngdec_convert_format16 as
/// well. Colour becomes grey by luminance; new alpha is opaque.
std::optional<DecodedPixels> pngdec_convert_format(DecodedPixels pixels, int channels);

/// 16 bits become 8 by their high byte, and 8 become 16 by repeating it.
std::optional<DecodedPixels> convertDepth(DecodedPixels pixels, Component component);

}  // namespace rarez::png
