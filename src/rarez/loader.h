#pragma once

// The steps that all loaders share. Each reports its own failure in the record, so that a loader
// only strings them together around its decoder.

#include <cstdint>
#include <optional>

#include "rarez/image.h"
#include "rarez/io.h"

namespace rarez {

/// What a decoder makes: one layer, the top row first, no gap between rows.
struct DecodedPixels {
    Buffer<uint8_t> bytes;
    PixelType type = PixelType::none;
    uint32_t width = 0;
    uint32_t height = 0;
    float pixelAspectRatio = kUnknown;
    float verticalDPI = kUnknown;

    /// Room for pixels of no particular value; nothing when the heap refuses.
    static std::optional<DecodedPixels> allocate(PixelType type, uint32_t width, uint32_t height);

    size_t pitch() const { return size_t{width} * pixelTypeSize(type); }
    size_t pixelCount() const { return size_t{width} * height; }
    uint8_t* row(size_t y) { return bytes.data() + y * pitch(); }
};

/// The number of channels that the load flags fix whatever the file holds, or 0 if they fix none.
int requestedChannels(int flags);

/// False, and the record failed, when the flags contradict each other.
[[nodiscard]] bool checkLoadFlags(Image& image, int flags);

/// A copy of the stream from its start to its end; null, and the record failed, if there is none.
Buffer<uint8_t> readWholeStream(Image& image, IOStream& stream);

/// Ends a load: the record adopts the pixels, and converts them as the flags ask. No pixels mean
/// that decoding failed.
void finishLoad(Image& image, std::optional<DecodedPixels> pixels, int flags);

}  // namespace rarez
