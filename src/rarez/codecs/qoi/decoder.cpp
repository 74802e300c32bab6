#include <array>
#include <cstring>

#include "rarez/arithmetic.h"
#include "rarez/codecs/qoi/qoi.h"

namespace rarez {
namespace qoi {
namespace {

constexpr size_t kHeaderSize = 14;
constexpr size_t kEndMarkerSize = 8;

constexpr uint8_t kOpRgb = 0xFE;
constexpr uint8_t kOpRgba = 0xFF;
constexpr uint8_t kOpMask = 0xC0;
constexpr uint8_t kOpIndex = 0x00;
constexpr uint8_t kOpDiff = 0x40;
constexpr uint8_t kOpLuma = 0x80;

struct Rgba {
    uint8_t r, g, b, a;
};

/// The slot of a colour in the index of recently seen ones.
constexpr size_t hashOf(Rgba c) {
    return (c.r * 3 + c.g * 5 + c.b * 7 + c.a * 11) % 64;
}

qoi_desc readHeader(std::span<const uint8_t> file) {
    return {readBigEndian32(&file[4]), readBigEndian32(&file[8]), file[12], file[13]};
}

bool isAcceptable(std::span<const uint8_t> file, const qoi_desc& desc) {
    return std::memcmp(file.data(), "qoif", 4) == 0 && desc.width != 0 && desc.height != 0 &&
           (desc.channels == 3 || desc.channels == 4) && desc.colourSpace <= 1 &&
           desc.height < kMaxPixels / desc.width;
}

/// Reads the chunk at `position`, which lies at least five bytes before the end, and returns
/// how many times more than once the new pixel repeats.
uint32_t readChunk(std::span<const uint8_t> file, size_t& position, Rgba& pixel,
                   std::array<Rgba, 64>& index) {
    const uint8_t op = file[position++];
    uint32_t repeats = 0;
    if (op == kOpRgb || op == kOpRgba) {
        pixel.r = file[position++];
        pixel.g = file[position++];
        pixel.b = file[position++];
        if (op == kOpRgba) pixel.a = file[position++];
    } else if ((op & kOpMask) == kOpIndex) {
        pixel = index[op];
    } else if ((op & kOpMask) == kOpDiff) {
        pixel.r = uint8_t(pixel.r + (op >> 4 & 3) - 2);
        pixel.g = uint8_t(pixel.g + (op >> 2 & 3) - 2);
        pixel.b = uint8_t(pixel.b + (op & 3) - 2);
    } else if ((op & kOpMask) == kOpLuma) {
        const int dg = (op & 0x3F) - 32;
        const uint8_t redBlue = file[position++];
        pixel.r = uint8_t(pixel.r + dg + (redBlue >> 4) - 8);
        pixel.g = uint8_t(pixel.g + dg);
        pixel.b = uint8_t(pixel.b + dg + (redBlue & 0xF) - 8);
    } else {
        repeats = op & 0x3F;
    }
    index[hashOf(pixel)] = pixel;
    return repeats;
}

}  // namespace

std::optional<DecodedPixels> qoi_decode(std::span<const uint8_t> file, qoi_desc& desc,
                                        int channels) {
    if ((channels != 0 && channels != 3 && channels != 4) ||
        file.size() < kHeaderSize + kEndMarkerSize) {
        return std::nullopt;
    }
    desc = readHeader(file);
    if (!isAcceptable(file, desc)) return std::nullopt;
    if (channels == 0) channels = desc.channels;
    std::optional<DecodedPixels> pixels = DecodedPixels::allocate(
        channels == 4 ? PixelType::rgba8 : PixelType::rgb8, desc.width, desc.height);
    if (!pixels) return std::nullopt;

    // The end marker is never read as chunks; once they run out, the last pixel repeats.
    const size_t chunksEnd = file.size() - kEndMarkerSize;
    std::array<Rgba, 64> index{};  // all zero, alpha included
    Rgba pixel{0, 0, 0, 255};
    uint32_t repeats = 0;
    size_t position = kHeaderSize;
    uint8_t* out = pixels->bytes.data();
    for (size_t i = 0; i < pixels->pixelCount(); ++i) {
        if (repeats > 0) {
            --repeats;
        } else if (position < chunksEnd) {
            repeats = readChunk(file, position, pixel, index);
        }
        *out++ = pixel.r;
        *out++ = pixel.g;
        *out++ = pixel.b;
        if (channels == 4) *out++ = pixel.a;
    }
    return pixels;
}

}  // namespace qoi

void loadQOI(Image& image, IOStream& stream, int flags) {
    if (!checkLoadFlags(image, flags)) return;
    const Buffer<uint8_t> file = readWholeStream(image, stream);
    if (!file) return;
    const int requested = requestedChannels(flags);
    qoi::qoi_desc desc;
    finishLoad(image, qoi::qoi_decode(file.span(), desc, requested >= 3 ? requested : 0), flags);
}

}  // namespace rarez
