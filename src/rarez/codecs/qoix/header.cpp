#include "rarez/codecs/qoix/header.h"

#include <bit>
#include <cstring>

#include "rarez/arithmetic.h"

namespace rarez::qoix {
namespace {

qoi_desc readHeader(std::span<const uint8_t> file) {
    return {.width = readBigEndian32(&file[4]),
            .height = readBigEndian32(&file[8]),
            .version = file[12],
            .channels = file[13],
            .bitDepth = file[14],
            .alphaMode = file[15],
            .compression = file[16],
            .pixelAspectRatio = std::bit_cast<float>(readBigEndian32(&file[17])),
            .verticalDPI = std::bit_cast<float>(readBigEndian32(&file[21]))};
}

bool fits(const qoi_desc& desc, const CodecLimits& limits) {
    return desc.width != 0 && desc.height != 0 && desc.height < kMaxPixels / desc.width &&
           desc.compression == 0 && desc.bitDepth == limits.bitDepth &&
           desc.channels >= limits.minChannels && desc.channels <= limits.maxChannels &&
           desc.version >= limits.minVersion && desc.version <= limits.maxVersion &&
           desc.alphaMode <= limits.maxAlphaMode;
}

}  // namespace

bool acceptHeader(std::span<const uint8_t> file, qoi_desc& desc, const CodecLimits& limits,
                  int channels) {
    if (file.size() < kHeaderSize) return false;
    desc = readHeader(file);
    if (file.size() < limits.minFileSize || std::memcmp(file.data(), "qoix", 4) != 0 ||
        !fits(desc, limits)) {
        return false;
    }
    const uint32_t sampleSize = limits.bitDepth > 8 ? 2 : 1;
    desc.pitch = desc.width * uint32_t(channels == 0 ? desc.channels : channels) * sampleSize;
    return true;
}

std::optional<DecodedPixels> allocateOutput(const qoi_desc& desc, int channels) {
    const Alpha alpha = desc.alphaMode == 2 ? Alpha::premultiplied : Alpha::straight;
    const Component component = desc.bitDepth > 8 ? Component::uint16 : Component::uint8;
    return DecodedPixels::allocate(
        pixelTypeFor(channels == 0 ? desc.channels : channels, component, alpha), desc.width,
        desc.height);
}

std::optional<DecodedPixels> startHeaderChannels(std::span<const uint8_t> file, qoi_desc& desc,
                                                 const CodecLimits& limits, int channels) {
    if (!acceptHeader(file, desc, limits, 0)) return std::nullopt;
    if (channels != 0 && channels != desc.channels) return std::nullopt;
    return allocateOutput(desc, 0);
}

}  // namespace rarez::qoix
