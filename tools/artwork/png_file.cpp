#include "artwork/png_file.h"

#include <span>

#include "artwork/palette.h"
#include "rarez/codecs/png/chunk_writer.h"
#include "rarez/codecs/png/png.h"
#include "ravok/core/fatal.h"

namespace artwork {
namespace {

namespace png = rarez::png;

template <class Pixel>
Bytes encode(ravok::ImageRef<const Pixel> picture, rarez::PixelType type, int flags) {
    constexpr int kSmallestFile = 10 + 1;
    rarez::Image image;
    image.type = type;
    image.data = reinterpret_cast<uint8_t*>(const_cast<Pixel*>(picture.pixels));
    image.width = picture.w;
    image.height = picture.h;
    image.pitch = static_cast<int32_t>(picture.pitch);

    rarez::MemoryStream file;
    if (!rarez::savePNG(image, file, 0, flags | kSmallestFile)) ravok::fatal("cannot encode a PNG");
    return {file.bytes().begin(), file.bytes().end()};
}

void appendChunk(Bytes& file, uint32_t type, std::span<const uint8_t> data) {
    const size_t start = file.size();
    file.resize(start + png::kChunkOverhead + data.size());
    png::writeChunk(&file[start], type, data);
}

}  // namespace

Bytes encodeInFullColor(ravok::ImageRef<const ravok::RGBA8> picture) {
    return encode(picture, rarez::PixelType::rgba8, 0);
}

Bytes encodeWithPalette(ravok::ImageRef<const ravok::RGBA8> picture) {
    const IndexedPicture indexed = reduceColors(picture);
    Bytes colors;
    Bytes alphas;
    for (const ravok::RGBA8 entry : indexed.palette) {
        colors.insert(colors.end(), {entry.r, entry.g, entry.b});
        alphas.push_back(entry.a);
    }

    // Indices are stored just as grey levels are, so only the head of that file is replaced.
    const Bytes grey =
        encode(indexed.indices.toRef(), rarez::PixelType::gray8, rarez::kSaveUnfiltered);
    const png::Header header{.width = static_cast<uint32_t>(picture.w),
                             .height = static_cast<uint32_t>(picture.h),
                             .depth = 8,
                             .colourType = png::ColourType::palette};
    Bytes file(png::kSignature.begin(), png::kSignature.end());
    appendChunk(file, png::chunkType("IHDR"), png::headerBytes(header));
    const std::span<const uint8_t> body = std::span(grey).subspan(file.size());
    appendChunk(file, png::chunkType("PLTE"), colors);
    appendChunk(file, png::chunkType("tRNS"), alphas);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

}  // namespace artwork
