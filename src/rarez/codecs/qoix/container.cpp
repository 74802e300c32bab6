#include <lz4.h>

#include <algorithm>
#include <cstring>

#include "rarez/codecs/qoix/header.h"

namespace rarez {
namespace qoix {
namespace {

constexpr size_t kBitDepthOffset = 14;
constexpr size_t kChannelsOffset = 13;
constexpr size_t kVersionOffset = 12;
constexpr size_t kCompressionOffset = 16;
constexpr uint8_t kUncompressed = 0;
constexpr uint8_t kLz4 = 1;
/// After the header of a compressed file: the size of the codec stream that its block holds.
constexpr size_t kPayloadSizeSize = 4;
constexpr uint8_t kPlaneVersion10 = 2;

std::optional<DecodedPixels> decodeUncompressed(std::span<const uint8_t> file, qoi_desc& desc) {
    const uint8_t channels = file[kChannelsOffset];
    const bool isGrey = channels <= 2;
    if (file[kBitDepthOffset] == 8) {
        return isGrey ? qoiplane_decode(file, desc, channels) : qoix_decode(file, desc, channels);
    }
    if (isGrey && file[kVersionOffset] >= kPlaneVersion10) {
        return qoiplane10_decode(file, desc, channels);
    }
    return qoi10b_decode(file, desc, channels);
}

/// The header, marked as uncompressed, followed by what the LZ4 block holds.
Buffer<uint8_t> unwrap(std::span<const uint8_t> file) {
    if (file.size() < kHeaderSize + kPayloadSizeSize) return {};
    const uint32_t payloadSize = readBigEndian32(&file[kHeaderSize]);
    if (payloadSize > uint32_t{INT32_MAX} - kHeaderSize) return {};
    const std::span<const uint8_t> block = file.subspan(kHeaderSize + kPayloadSizeSize);
    if (block.size() > size_t{INT32_MAX}) return {};

    auto unwrapped = Buffer<uint8_t>::allocate(kHeaderSize + payloadSize);
    if (!unwrapped) return {};
    std::copy_n(file.begin(), kHeaderSize, unwrapped.data());
    unwrapped[kCompressionOffset] = kUncompressed;
    // Stops once the payload is complete, so bytes after the block do no harm.
    const int produced =
        LZ4_decompress_safe_partial(reinterpret_cast<const char*>(block.data()),
                                    reinterpret_cast<char*>(unwrapped.data() + kHeaderSize),
                                    int(block.size()), int(payloadSize), int(payloadSize));
    if (produced != int(payloadSize)) return {};
    return unwrapped;
}

}  // namespace

std::optional<DecodedPixels> qoix_lz4_decode(std::span<const uint8_t> file, qoi_desc& desc) {
    if (file.size() < kHeaderSize) return std::nullopt;
    const uint8_t bitDepth = file[kBitDepthOffset];
    const uint8_t channels = file[kChannelsOffset];
    if ((bitDepth != 8 && bitDepth != 10) || channels < 1 || channels > 4) return std::nullopt;

    std::optional<DecodedPixels> pixels;
    if (file[kCompressionOffset] == kUncompressed) {
        pixels = decodeUncompressed(file, desc);
    } else if (file[kCompressionOffset] == kLz4) {
        const Buffer<uint8_t> unwrapped = unwrap(file);
        if (!unwrapped) return std::nullopt;
        pixels = decodeUncompressed(unwrapped.span(), desc);
    }
    if (pixels) {
        pixels->pixelAspectRatio = desc.pixelAspectRatio;
        pixels->verticalDPI = desc.verticalDPI;
    }
    return pixels;
}

}  // namespace qoix

void loadQOIX(Image& image, IOStream& stream, int flags) {
    if (!checkLoadFlags(image, flags)) return;
    const Buffer<uint8_t> file = readWholeStream(image, stream);
    if (!file) return;
    qoix::qoi_desc desc;
    finishLoad(image, qoix::qoix_lz4_decode(file.span(), desc), flags);
}

}  // namespace rarez
