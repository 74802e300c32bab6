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

std::optional<DecodedPixels> decodeSamples(pngdec_state& file, int requested) {
    const Header& header = file.header;
    if (!fitsDecodingLimit(file, requested)) return std::nullopt;
    Buffer<uint8_t> inflated =
        pngdec_inflate(file.compressed.span(), inflatedSize(header), !file.isRawDeflate);
    file.compressed = {};
    return pngdec_reconstruct(header, std::move(inflated));
}

/// Gives palette indices their colours, and keyed pixels their alpha.
std::optional<DecodedPixels> resolveColours(DecodedPixels samples, const pngdec_state& file,
                                            int requested) {
    if (file.header.colourType == ColourType::palette) {
        const int channels = requested >= 3 ? requested : file.palette.hasAlpha ? 4 : 3;
        return pngdec_expand_palette(std::move(samples), file.palette, channels);
    }
    if (file.colourKey) return applyColourKey(std::move(samples), *file.colourKey);
    return samples;
}

/// Pixels of the file's own depth, or of 8 bits for a palette, with the channels asked for.
std::optional<DecodedPixels> pngdec_decode(pngdec_state& file, int requested) {
    std::optional<DecodedPixels> pixels = decodeSamples(file, requested);
    if (pixels) pixels = resolveColours(std::move(*pixels), file, requested);
    if (pixels && requested != 0) pixels = pngdec_convert_format(std::move(*pixels), requested);
    if (pixels) {
        pixels->pixelAspectRatio = file.pixelAspectRatio;
        pixels->verticalDPI = file.verticalDPI;
    }
    return pixels;
}

std::optional<DecodedPixels> loadAtDepth(pngdec_state& file, int requested, Component component) {
    std::optional<DecodedPixels> pixels = pngdec_decode(file, requested);
    if (pixels) pixels = convertDepth(std::move(*pixels), component);
    return pixels;
}

std::optional<DecodedPixels> pngdec_load_8bit(pngdec_state& file, int requested) {
    return loadAtDepth(file, requested, Component::uint8);
}

std::optional<DecodedPixels> pngdec_load_16bit(pngdec_state& file, int requested) {
    return loadAtDepth(file, requested, Component::uint16);
}

/// 16 bits a sample when the flags ask for them, or when the file has them and the flags allow.
std::optional<DecodedPixels> load(IOStream& stream, int flags) {
    std::optional<pngdec_state> file = pngdec_parse(stream);
    if (!file) return std::nullopt;
    const int requested = requestedChannels(flags);
    const bool isWide =
        (flags & loadForce16Bit) || (file->header.depth == 16 && !(flags & loadForce8Bit));
    return isWide ? pngdec_load_16bit(*file, requested) : pngdec_load_8bit(*file, requested);
}

}  // namespace
}  // namespace png

void loadPNG(Image& image, IOStream& stream, int flags) {
    if (!checkLoadFlags(image, flags)) return;
    if (!stream.seek(0)) {
        image.fail(errors::kIOFailure);
        return;
    }
    finishLoad(image, png::load(stream, flags), flags);
}

}  // namespace rarez
