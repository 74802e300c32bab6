#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "rarez/errors.h"
#include "rarez/types.h"

namespace rarez {

class IOStream;

/// A decoded picture, or the reason why there is none: either `errorMessage` is null and the
/// other fields describe pixels, or it is set and `type` is `none`.
///
/// To take the pixels over without a copy, note `data` and `pitch` and call
/// `allocation.release()`; to describe pixels that live elsewhere, leave `allocation` null.
struct Image {
    PixelType type = PixelType::none;
    uint16_t layoutConstraints = 0;  ///< those that the storage was made for
    uint8_t* data = nullptr;         ///< the top left pixel of the first layer
    Buffer<uint8_t> allocation;      ///< the C heap block around `data`
    int32_t width = 0;
    int32_t height = 0;
    int32_t layerCount = 0;
    int32_t pitch = 0;        ///< bytes from a row to the one below; negative when bottom-up
    int32_t layerOffset = 0;  ///< bytes from a layer to the next; 0 for a single layer
    const char* errorMessage = errors::kUninitialized;
    float pixelAspectRatio = kUnknown;
    float verticalDPI = kUnknown;

    /// Replaces the record with the picture in one whole encoded file, in the type and layout that
    /// the load flags ask for. Keeps no reference to `bytes`.
    bool loadFromMemory(std::span<const uint8_t> bytes, int flags = 0);

    /// Judges by the next few bytes, and leaves the stream where it was.
    static ImageFormat identifyFormatFromStream(IOStream& stream);

    /// Changes the pixel type, the layout or both; copies only when it must. A failure keeps the
    /// old storage, but the record must be loaded again before further use.
    bool convertTo(PixelType target, uint16_t constraints = 0);

    /// All the constraints that the storage satisfies, by design or by chance.
    uint16_t getAdHocLayoutConstraints() const;

    uint8_t* row(int y, int layer = 0) const {
        return data + ptrdiff_t{layer} * layerOffset + ptrdiff_t{y} * pitch;
    }

    /// Marks the record as failed. Always false, for the caller to return.
    bool fail(const char* message);
};

}  // namespace rarez
