// The 10-bit grey codec: prefix codes in 2-bit units against a median edge prediction.

#include "rarez/bit_reader.h"
#include "rarez/codecs/qoix/header.h"
#include "rarez/codecs/qoix/pixel_stream.h"

namespace rarez::qoix {
namespace {

constexpr CodecLimits kLimits{.bitDepth = 10,
                              .minChannels = 1,
                              .maxChannels = 2,
                              .minVersion = 2,
                              .maxVersion = 2,
                              .maxAlphaMode = 1,
                              .minFileSize = 30};

constexpr int kSample = 10;
constexpr int kWidenShift = 6;

struct Grey {
    uint16_t value = 0;
    uint16_t alpha = kMax10;
};

class Plane10Decoder : public PixelStream<Plane10Decoder, Grey, int> {
public:
    explicit Plane10Decoder(std::span<const uint8_t> file)
        : PixelStream(Grey{}), bits_(file, kHeaderSize) {}

private:
    friend PixelStream;

    StreamState readCodes(int prediction);
    StreamState setDifference(int prediction, int prefixBits, int differenceBits, uint16_t alpha);

    BitReader bits_;
};

StreamState Plane10Decoder::setDifference(int prediction, int prefixBits, int differenceBits,
                                          uint16_t alpha) {
    if (!bits_.has(prefixBits + differenceBits)) return StreamState::exhausted;
    bits_.read(prefixBits);
    // A full-width difference wraps like any other, so its sign does not matter.
    current = {uint16_t((prediction + bits_.readSigned(differenceBits)) & kMax10), alpha};
    return StreamState::decoding;
}

StreamState Plane10Decoder::readCodes(int prediction) {
    // Of several alpha codes in one pixel, the last one counts.
    uint16_t alpha = current.alpha;
    for (;;) {
        const uint32_t prefix = bits_.peek(8);
        if (prefix < 0x80) return setDifference(prediction, 1, 3, alpha);
        if (prefix < 0xC0) return setDifference(prediction, 2, 6, alpha);
        if (prefix < 0xE0) {
            if (!bits_.has(6)) return StreamState::exhausted;
            bits_.read(3);
            const uint32_t length = bits_.read(3);
            if (length == 7) {
                if (!bits_.has(8)) return StreamState::exhausted;
                repeats = 7 + bits_.read(8);
            } else {
                repeats = length;
            }
            current.alpha = alpha;
            return StreamState::decoding;
        }
        if (prefix < 0xF0) return setDifference(prediction, 4, kSample, alpha);
        if (prefix < 0xF8) return setDifference(prediction, 5, 7, alpha);
        if (prefix < 0xFC) {
            if (!bits_.has(12)) return StreamState::exhausted;
            bits_.read(6);
            alpha = uint16_t((current.alpha + bits_.readSigned(6)) & kMax10);
            continue;
        }
        if (prefix == 0xFE) {
            if (!bits_.has(8 + 2 * kSample)) return StreamState::exhausted;
            bits_.read(8);
            const auto value = uint16_t(bits_.read(kSample));
            current = {value, uint16_t(bits_.read(kSample))};
            return StreamState::decoding;
        }
        // 0xFC and 0xFD are undefined, unless the data ends within them.
        if (!bits_.has(8)) return StreamState::exhausted;
        return prefix == 0xFF ? StreamState::ended : StreamState::invalid;
    }
}

}  // namespace

std::optional<DecodedPixels> qoiplane10_decode(std::span<const uint8_t> file, qoi_desc& desc,
                                               int channels) {
    std::optional<DecodedPixels> pixels = startHeaderChannels(file, desc, kLimits, channels);
    if (!pixels) return std::nullopt;

    const size_t step = desc.channels;
    Plane10Decoder decoder(file);
    for (uint32_t y = 0; y < desc.height; ++y) {
        auto* out = reinterpret_cast<uint16_t*>(pixels->row(y));
        const auto* above = y > 0 ? reinterpret_cast<const uint16_t*>(pixels->row(y - 1)) : nullptr;
        for (uint32_t x = 0; x < desc.width; ++x, out += step) {
            const int left = decoder.current.value;
            int prediction = left;
            if (above && x == 0) {
                prediction = above[0] >> kWidenShift;
            } else if (above) {
                prediction = medianEdge(left, above[x * step] >> kWidenShift,
                                        above[(x - 1) * step] >> kWidenShift, int(kMax10));
            }
            // Each pixel goes out as it is decoded, so an end code keeps those before it.
            if (decoder.next(prediction) == StreamState::invalid) return std::nullopt;
            out[0] = widen10(decoder.current.value);
            if (step == 2) out[1] = widen10(decoder.current.alpha);
        }
    }
    return pixels;
}

}  // namespace rarez::qoix
