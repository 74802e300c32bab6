#pragma once

#include <array>
#include <cstddef>

#include "rarez/image.h"
#include "rarez/io.h"

namespace rarez {

/// One row of the format table. `load` and `save` are null where the format has none.
struct ImageFormatPlugin {
    const char* name;
    const char* extensions;  ///< separated by commas
    const char* mimeType;

    /// Decodes the stream and reports through the record, whose message is null on entry.
    void (*load)(Image& image, IOStream& stream, int flags);
    bool (*save)(const Image& image, IOStream& stream, int page, int flags);
    /// Leaves the stream where it was, whatever the answer.
    bool (*detect)(IOStream& stream);
};

inline constexpr size_t kImageFormatCount = size_t(ImageFormat::WEBP) + 1;

/// Indexed by `ImageFormat`, which is also the order in which formats are tried.
extern const std::array<ImageFormatPlugin, kImageFormatCount> g_plugins;

inline const ImageFormatPlugin& pluginFor(ImageFormat format) {
    return g_plugins[size_t(format)];
}

}  // namespace rarez
