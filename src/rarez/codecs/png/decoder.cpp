#include <optional>
#include <utility>

#include "rarez/codecs/png/channels.h"
#include "rarez/codecs/png/chunks.h"
#include "rarez/codecs/png/png.h"
#include "rarez/codecs/png/reconstruct.h"
#include "rarez/loader.h"

namespace rarez {
namespace png {
namespace {

std::optional<DecodedPixels> decodeSamples(File& file, int requested) {
    const Header& header = file.header;
    if (!fitsDecodingLimit(file, requested)) return std::nullopt;
    Buffer<uint8_t> inflated =
        pngdec_inflate(file.compressed.span(), inflatedSize(header), !file.isRawDeflate);
    file.compressed = {};
    return pngdec_reconstruct(header, std::move(inflated));
}

/// Gives palette indices their colours, and keyed pixels their alpha.
std::optional<DecodedPixels> resolveColours(DecodedPixels samples, const File& file,
                                            int requested) {
    if (file.header.colourType == ColourType::palette) {
        const int channels = requested >= 3 ? requested : file.palette.hasAlpha ? 4 : 3;
        return pngdec_expand_palette(std::move(samples), file.palette, channels);
    }
    if (file.colourKey) return applyColourKey(std::move(samples), *file.colourKey);
    return samples;
}

Component componentFor(const Header& header, int flags) {
    const bool isWide =
        (flags & loadForce16Bit) || (header.depth == 16 && !(flags & loadForce8Bit));
    return isWide ? Component::uint16 : Component::uint8;
}

std::optional<DecodedPixels> pngdec_decode(IOStream& stream, int flags) {
    std::optional<File> file = pngdec_parse(stream);
    if (!file) return std::nullopt;

    const int requested = requestedChannels(flags);
    std::optional<DecodedPixels> pixels = decodeSamples(*file, requested);
    if (pixels) pixels = resolveColours(std::move(*pixels), *file, requested);
    if (pixels && requested != 0) pixels = pngdec_convert_format(std::move(*pixels), requested);
    if (pixels) pixels = convertDepth(std::move(*pixels), componentFor(file->header, flags));
    if (pixels) {
        pixels->pixelAspectRatio = file->pixelAspectRatio;
        pixels->verticalDPI = file->verticalDPI;
    }
    return pixels;
}

}  // namespace
}  // namespace png

void loadPNG(Image& image, IOStream& stream, int flags) {
    if (!checkLoadFlags(image, flags)) return;
    if (!stream.seek(0)) {
        image.fail(errors::kIOFailure);
        return;
    }
    finishLoad(image, png::pngdec_decode(stream, flags), flags);
}

}  // namespace rarez
