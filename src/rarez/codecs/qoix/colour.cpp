// The 8-bit colour codec: byte codes against a prediction from the row above, and a ring of the
// last 64 colours that value codes made.

#include <array>

#include "rarez/codecs/qoix/header.h"
#include "rarez/codecs/qoix/pixel_stream.h"

namespace rarez::qoix {
namespace {

constexpr CodecLimits kLimits{.bitDepth = 8,
                              .minChannels = 3,
                              .maxChannels = 4,
                              .minVersion = 0,
                              .maxVersion = 1,
                              .maxAlphaMode = 2,
                              .minFileSize = 29};

/// A code starts only this many bytes before the end, so that none can run past it.
constexpr size_t kLongestCode = 5;

struct Colour {
    uint8_t r, g, b, a;
};

constexpr uint8_t kRingMask = 63;

class ColourDecoder : public PixelStream<ColourDecoder, Colour> {
public:
    explicit ColourDecoder(std::span<const uint8_t> file)
        : PixelStream({0, 0, 0, 255}), file_(file) {}

private:
    friend PixelStream;

    StreamState readCodes(const Colour& prediction);
    void setDifference(const Colour& prediction, int dg, int dr, int db, uint8_t alpha);
    void setValue(Colour colour) {
        current = colour;
        ring_[ringPosition_++ & kRingMask] = colour;
    }

    std::span<const uint8_t> file_;
    size_t position_ = kHeaderSize;
    std::array<Colour, 64> ring_{};  // all zero, alpha included
    uint32_t ringPosition_ = 0;
};

void ColourDecoder::setDifference(const Colour& prediction, int dg, int dr, int db, uint8_t alpha) {
    setValue({uint8_t(prediction.r + dg + dr), uint8_t(prediction.g + dg),
              uint8_t(prediction.b + dg + db), alpha});
}

StreamState ColourDecoder::readCodes(const Colour& prediction) {
    // Alpha codes change only a copy: a pixel whose colour code is missing keeps nothing of them.
    uint8_t alpha = current.a;
    for (;;) {
        if (file_.size() - position_ < kLongestCode) return StreamState::exhausted;
        const uint8_t* code = &file_[position_];
        const uint8_t first = code[0];
        if (first < 0x80) {
            const int s = first < 0x40 ? 1 : 0;
            setDifference(prediction, (first >> 4) - 4, (first >> 2 & 3) - 2 + s,
                          (first & 3) - 2 + s, alpha);
            position_ += 1;
        } else if (first < 0xC0) {
            current = ring_[first & kRingMask];
            position_ += 1;
        } else if (first < 0xE0) {
            setDifference(prediction, (first & 31) - 16, (code[1] >> 4) - 8, (code[1] & 15) - 8,
                          alpha);
            position_ += 2;
        } else if (first < 0xE8) {
            setDifference(prediction, ((first & 7) << 4) + (code[1] >> 4) - 64,
                          ((code[1] & 15) << 2) + (code[2] >> 6) - 32, (code[2] & 63) - 32, alpha);
            position_ += 3;
        } else if (first < 0xF0) {
            alpha = uint8_t(alpha + (first & 7) - 4);
            position_ += 1;
            continue;
        } else if (first < 0xF8) {
            current.a = alpha;
            repeats = first & 7;
            position_ += 1;
        } else if (first < 0xFC) {
            current.a = alpha;
            repeats = (first & 3) << 8 | code[1];
            position_ += 2;
        } else if (first == 0xFC) {
            setValue({code[1], code[1], code[1], alpha});
            position_ += 2;
        } else if (first == 0xFD) {
            setValue({code[1], code[2], code[3], alpha});
            position_ += 4;
        } else if (first == 0xFE) {
            setValue({code[1], code[2], code[3], code[4]});
            position_ += 5;
        } else {
            position_ += 1;
            return StreamState::rowEnded;
        }
        return StreamState::decoding;
    }
}

Colour predict(const Colour& left, const Colour* above, uint32_t x, uint32_t y) {
    if (y == 0) return left;
    if (x == 0) return above[0];
    constexpr int kMax = 255;
    return {uint8_t(medianEdge(left.r, above[x].r, above[x - 1].r, kMax)),
            uint8_t(medianEdge(left.g, above[x].g, above[x - 1].g, kMax)),
            uint8_t(medianEdge(left.b, above[x].b, above[x - 1].b, kMax)), left.a};
}

}  // namespace

std::optional<DecodedPixels> qoix_decode(std::span<const uint8_t> file, qoi_desc& desc,
                                         int channels) {
    if (channels != 0 && channels != 3 && channels != 4) return std::nullopt;
    if (!acceptHeader(file, desc, kLimits, channels)) return std::nullopt;
    std::optional<DecodedPixels> pixels = allocateOutput(desc, channels);
    auto rows = Buffer<Colour>::allocate(size_t{desc.width} * 2);
    if (!pixels || !rows) return std::nullopt;

    const int outputChannels = pixelTypeNumChannels(pixels->type);
    ColourDecoder decoder(file);
    for (uint32_t y = 0; y < desc.height; ++y) {
        Colour* row = &rows[(y % 2) * desc.width];
        const Colour* above = &rows[((y + 1) % 2) * desc.width];
        decoder.startRow();
        for (uint32_t x = 0; x < desc.width; ++x) {
            decoder.next(predict(decoder.current, above, x, y));
            row[x] = decoder.current;
        }
        uint8_t* out = pixels->row(y);
        for (uint32_t x = 0; x < desc.width; ++x) {
            const Colour& c = row[x];
            *out++ = c.r;
            *out++ = c.g;
            *out++ = c.b;
            if (outputChannels == 4) *out++ = c.a;
        }
    }
    return pixels;
}

}  // namespace rarez::qoix
