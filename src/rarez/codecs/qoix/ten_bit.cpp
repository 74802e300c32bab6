// The 10-bit general codec: prefix codes in 2-bit units against a prediction from the row above.
// Grey pictures use the same codes with one difference where colour has three.

#include <algorithm>
#include <array>

#include "rarez/bit_reader.h"
#include "rarez/codecs/qoix/header.h"
#include "rarez/codecs/qoix/pixel_stream.h"

namespace rarez::qoix {
namespace {

constexpr CodecLimits kLimits{.bitDepth = 10,
                              .minChannels = 1,
                              .maxChannels = 4,
                              .minVersion = 0,
                              .maxVersion = 2,
                              .maxAlphaMode = 2,
                              .minFileSize = 30};

/// From this version on, prediction is by the median edge detector rather than a mean.
constexpr uint8_t kMedianVersion = 2;
constexpr int kSample = 10;

/// Red, green, blue and alpha, each 0 to 1023.
using Sample = std::array<uint16_t, 4>;

/// One difference code: its prefix and the widths of its fields.
struct DifferenceCode {
    int prefixBits, green, redBlue;
};

class TenBitDecoder : public PixelStream<TenBitDecoder, Sample> {
public:
    TenBitDecoder(std::span<const uint8_t> file, bool isGrey)
        : PixelStream({0, 0, 0, kMax10}), bits_(file, kHeaderSize), isGrey_(isGrey) {}

private:
    friend PixelStream;

    StreamState readCodes(const Sample& prediction);
    StreamState readDifference(const Sample& prediction, DifferenceCode code, uint16_t alpha);
    StreamState readLiteral(int prefixBits, bool withAlpha, uint16_t alpha);

    BitReader bits_;
    bool isGrey_;
};

StreamState TenBitDecoder::readDifference(const Sample& prediction, DifferenceCode code,
                                          uint16_t alpha) {
    const int length = code.prefixBits + code.green + (isGrey_ ? 0 : 2 * code.redBlue);
    if (!bits_.has(length)) return StreamState::exhausted;
    bits_.read(code.prefixBits);
    const int dg = bits_.readSigned(code.green);
    if (isGrey_) {
        const auto grey = uint16_t((prediction[1] + dg) & kMax10);
        current = {grey, grey, grey, alpha};
        return StreamState::decoding;
    }
    const int dr = bits_.readSigned(code.redBlue);
    const int db = bits_.readSigned(code.redBlue);
    current = {uint16_t((prediction[0] + dg + dr) & kMax10),
               uint16_t((prediction[1] + dg) & kMax10),
               uint16_t((prediction[2] + dg + db) & kMax10), alpha};
    return StreamState::decoding;
}

StreamState TenBitDecoder::readLiteral(int prefixBits, bool withAlpha, uint16_t alpha) {
    const int colours = isGrey_ ? 1 : 3;
    const int length = prefixBits + (colours + (withAlpha ? 1 : 0)) * kSample;
    if (!bits_.has(length)) return StreamState::exhausted;
    bits_.read(prefixBits);
    Sample value{};
    for (int i = 0; i < colours; ++i) value[i] = uint16_t(bits_.read(kSample));
    if (isGrey_) value[1] = value[2] = value[0];
    value[3] = withAlpha ? uint16_t(bits_.read(kSample)) : alpha;
    current = value;
    return StreamState::decoding;
}

StreamState TenBitDecoder::readCodes(const Sample& prediction) {
    // Alpha codes add to a copy, which only a complete pixel keeps.
    uint16_t alpha = current[3];
    for (;;) {
        const uint32_t prefix = bits_.peek(8);
        if (prefix < 0x80) return readDifference(prediction, {1, 5, 4}, alpha);
        if (prefix < 0xC0) return readDifference(prediction, {2, 4, 3}, alpha);
        if (prefix < 0xE0) return readDifference(prediction, {3, 7, 6}, alpha);
        if (prefix < 0xE8) return readDifference(prediction, {5, 9, 8}, alpha);
        if (prefix < 0xF0 || (prefix >= 0xF8 && prefix < 0xFC)) {
            const bool isShort = prefix < 0xF0;
            const int prefixBits = isShort ? 5 : 6;
            const int changeBits = isShort ? 5 : 8;
            if (!bits_.has(prefixBits + changeBits)) return StreamState::exhausted;
            bits_.read(prefixBits);
            alpha = uint16_t((alpha + bits_.readSigned(changeBits)) & kMax10);
            continue;
        }
        if (prefix < 0xF8) {
            if (!bits_.has(8)) return StreamState::exhausted;
            bits_.read(5);
            const uint32_t length = bits_.read(3);
            if (length == 7) {
                if (!bits_.has(8)) return StreamState::exhausted;
                repeats = 7 + bits_.read(8);
            } else {
                repeats = length;
            }
            current[3] = alpha;
            return StreamState::decoding;
        }
        if (prefix == 0xFC) {
            if (!bits_.has(8 + kSample)) return StreamState::exhausted;
            bits_.read(8);
            const auto grey = uint16_t(bits_.read(kSample));
            current = {grey, grey, grey, alpha};
            return StreamState::decoding;
        }
        if (prefix == 0xFD || prefix == 0xFE) return readLiteral(8, prefix == 0xFE, alpha);
        // The end code. Data cut short cannot look like it: the bits past the end read as 0.
        return StreamState::ended;
    }
}

Sample predict(const Sample& left, const Sample* above, uint32_t x, uint32_t y, bool median) {
    if (y == 0) return left;
    Sample prediction = left;
    for (int i = 0; i < 3; ++i) {
        if (!median) {
            prediction[i] = uint16_t((left[i] + above[x][i] + 1) >> 1);
        } else if (x == 0) {
            prediction[i] = above[0][i];
        } else {
            prediction[i] = uint16_t(medianEdge(left[i], above[x][i], above[x - 1][i], kMax10));
        }
    }
    return prediction;
}

void writeRow(const Sample* row, uint32_t width, int channels, uint16_t* out) {
    for (uint32_t x = 0; x < width; ++x) {
        const Sample& s = row[x];
        switch (channels) {
            case 1: *out++ = widen10(s[0]); break;
            case 2:
                *out++ = widen10(s[0]);
                *out++ = widen10(s[3]);
                break;
            default:
                for (int i = 0; i < channels; ++i) *out++ = widen10(s[i]);
        }
    }
}

}  // namespace

std::optional<DecodedPixels> qoi10b_decode(std::span<const uint8_t> file, qoi_desc& desc,
                                           int channels) {
    std::optional<DecodedPixels> pixels = startHeaderChannels(file, desc, kLimits, channels);
    if (!pixels) return std::nullopt;
    auto rows = Buffer<Sample>::allocate(size_t{desc.width} * 2);
    if (!rows) return std::nullopt;

    const bool median = desc.version >= kMedianVersion;
    TenBitDecoder decoder(file, desc.channels <= 2);
    for (uint32_t y = 0; y < desc.height; ++y) {
        Sample* row = &rows[(y % 2) * desc.width];
        const Sample* above = &rows[((y + 1) % 2) * desc.width];
        for (uint32_t x = 0; x < desc.width; ++x) {
            // The rows go out whole from the row buffer, so the row that an end code stands in
            // is not written: it repeats the last pixel, as data cut short leaves the rest.
            if (decoder.next(predict(decoder.current, above, x, y, median)) == StreamState::ended) {
                std::fill(row, row + desc.width, decoder.current);
                break;
            }
            row[x] = decoder.current;
        }
        writeRow(row, desc.width, desc.channels, reinterpret_cast<uint16_t*>(pixels->row(y)));
    }
    return pixels;
}

}  // namespace rarez::qoix
