#include "rarez/loader.h"

#include <utility>

namespace rarez {
namespace {

/// The reason why `file` could not be filled, or null.
const char* copyStream(IOStream& stream, Buffer<uint8_t>& file) {
    if (!stream.seek(0, SeekOrigin::end)) return errors::kIOFailure;
    const int64_t size = stream.tell();
    if (!stream.seek(0)) return errors::kIOFailure;
    if (size < 0 || !file.resize(size_t(size))) return errors::kAllocationFailure;
    return stream.read(file.span()) == file.size() ? nullptr : errors::kIOFailure;
}

bool adopt(Image& image, std::optional<DecodedPixels> pixels) {
    if (!pixels) return image.fail(errors::kDecodingFailed);
    if (pixels->width > kMaxImageSide || pixels->height > kMaxImageSide) {
        return image.fail(errors::kTooLarge);
    }
    image = {.type = pixels->type,
             .data = pixels->bytes.data(),
             .allocation = std::move(pixels->bytes),
             .width = int32_t(pixels->width),
             .height = int32_t(pixels->height),
             .layerCount = 1,
             .pitch = int32_t(pixels->pitch()),
             .errorMessage = nullptr,
             .pixelAspectRatio = pixels->pixelAspectRatio,
             .verticalDPI = pixels->verticalDPI};
    return true;
}

}  // namespace

std::optional<DecodedPixels> DecodedPixels::allocate(PixelType type, uint32_t width,
                                                     uint32_t height) {
    DecodedPixels pixels{{}, type, width, height};
    if (pixels.pixelCount() > kMaxImageBytes / pixelTypeSize(type)) return std::nullopt;
    if (!pixels.bytes.resize(pixels.pitch() * height)) return std::nullopt;
    return pixels;
}

int requestedChannels(int flags) {
    const bool fixesColour = flags & (loadForceGray | loadForceRgb);
    const bool fixesAlpha = flags & (loadForceAlpha | loadDropAlpha);
    if (!fixesColour || !fixesAlpha) return 0;
    return (flags & loadForceGray ? 1 : 3) + (flags & loadForceAlpha ? 1 : 0);
}

bool checkLoadFlags(Image& image, int flags) {
    return areValidLoadFlags(flags) || image.fail(errors::kInvalidFlags);
}

Buffer<uint8_t> readWholeStream(Image& image, IOStream& stream) {
    Buffer<uint8_t> file;
    if (const char* failure = copyStream(stream, file)) {
        image.fail(failure);
        return {};
    }
    return file;
}

void finishLoad(Image& image, std::optional<DecodedPixels> pixels, int flags) {
    if (adopt(image, std::move(pixels))) {
        image.convertTo(applyLoadFlags(image.type, flags), uint16_t(flags));
    }
}

}  // namespace rarez
