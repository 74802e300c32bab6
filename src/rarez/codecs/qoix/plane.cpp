// The 8-bit grey codec: 4-bit codes against the mean of the left and the upper neighbour.

#include "rarez/bit_reader.h"
#include "rarez/codecs/qoix/header.h"
#include "rarez/codecs/qoix/pixel_stream.h"

namespace rarez::qoix {
namespace {

constexpr CodecLimits kLimits{.bitDepth = 8,
                              .minChannels = 1,
                              .maxChannels = 2,
                              .minVersion = 0,
                              .maxVersion = 1,
                              .maxAlphaMode = 1,
                              .minFileSize = 29};

constexpr int kNibble = 4;
constexpr int kByte = 8;
/// A long run of this length repeats the pixel to the end of the picture.
constexpr uint32_t kRunToEnd = 255;
constexpr uint32_t kShortestLongRun = 3;

struct Grey {
    uint8_t value = 0;
    uint8_t alpha = 255;
};

class PlaneDecoder : public PixelStream<PlaneDecoder, Grey, int> {
public:
    explicit PlaneDecoder(std::span<const uint8_t> file)
        : PixelStream(Grey{}), bits_(file, kHeaderSize) {}

private:
    friend PixelStream;

    /// Codes cut short leave the pixel as it was.
    StreamState readCodes(int prediction);

    BitReader bits_;
};

StreamState PlaneDecoder::readCodes(int prediction) {
    // Of several alpha codes in one pixel, the last one counts.
    uint8_t alpha = current.alpha;
    for (;;) {
        if (!bits_.has(kNibble)) return StreamState::exhausted;
        const uint32_t code = bits_.read(kNibble);
        int value = current.value;
        if (code < 8) {
            value = prediction + int(code) - 4;
        } else if (code < 10) {
            if (!bits_.has(kNibble)) return StreamState::exhausted;
            value = prediction + int((code & 1) << 4 | bits_.read(kNibble)) - 16;
        } else if (code == 10) {
            if (!bits_.has(kByte)) return StreamState::exhausted;
            value = int(bits_.read(kByte));
        } else if (code == 11) {
            if (!bits_.has(kNibble)) return StreamState::exhausted;
            const uint32_t change = bits_.read(kNibble);
            if (change != 0) {
                alpha = uint8_t(current.alpha + change - 8);
                continue;
            }
            if (!bits_.has(2 * kByte)) return StreamState::exhausted;
            value = int(bits_.read(kByte));
            alpha = uint8_t(bits_.read(kByte));
        } else if (code < 15) {
            repeats = code & 3;
        } else {
            if (!bits_.has(kByte)) return StreamState::exhausted;
            const uint32_t length = bits_.read(kByte);
            repeats = length == kRunToEnd ? UINT32_MAX : length + kShortestLongRun;
        }
        current = {uint8_t(value), alpha};
        return StreamState::decoding;
    }
}

}  // namespace

std::optional<DecodedPixels> qoiplane_decode(std::span<const uint8_t> file, qoi_desc& desc,
                                             int channels) {
    std::optional<DecodedPixels> pixels = startHeaderChannels(file, desc, kLimits, channels);
    if (!pixels) return std::nullopt;

    const size_t step = desc.channels;
    PlaneDecoder decoder(file);
    for (uint32_t y = 0; y < desc.height; ++y) {
        uint8_t* out = pixels->row(y);
        const uint8_t* above = y > 0 ? pixels->row(y - 1) : nullptr;
        for (uint32_t x = 0; x < desc.width; ++x, out += step) {
            const int left = decoder.current.value;
            decoder.next(above ? (left + above[x * step] + 1) >> 1 : left);
            out[0] = decoder.current.value;
            if (step == 2) out[1] = decoder.current.alpha;
        }
    }
    return pixels;
}

}  // namespace rarez::qoix
