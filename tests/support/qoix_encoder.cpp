#include "support/qoix_encoder.h"

#include <lz4.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>

#include "support/bit_writer.h"

namespace support {
namespace {

constexpr size_t kHeaderSize = 25;

struct Pixel {
    int r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Pixel&) const = default;
};

/// The pixels of `samples`, grey spread to red, green and blue, alpha full where there is none.
std::vector<Pixel> pixelsOf(const QoixHeader& header, const std::vector<uint16_t>& samples) {
    const int full = header.bitDepth == 8 ? 255 : 1023;
    std::vector<Pixel> pixels;
    for (size_t i = 0; i < samples.size(); i += header.channels) {
        const uint16_t* s = &samples[i];
        switch (header.channels) {
            case 1: pixels.push_back({s[0], s[0], s[0], full}); break;
            case 2: pixels.push_back({s[0], s[0], s[0], s[1]}); break;
            case 3: pixels.push_back({s[0], s[1], s[2], full}); break;
            default: pixels.push_back({s[0], s[1], s[2], s[3]});
        }
    }
    return pixels;
}

/// A difference in the wrap-around arithmetic of `bits`, as the smallest signed value.
int wrap(int value, int bits) {
    const int range = 1 << bits;
    value &= range - 1;
    return value >= range / 2 ? value - range : value;
}

bool fits(int value, int bits) {
    return value >= -(1 << (bits - 1)) && value < (1 << (bits - 1));
}

int median(int a, int b, int c, int maximum) {
    if (c >= std::max(a, b)) return std::min(a, b);
    if (c <= std::min(a, b)) return std::max(a, b);
    return std::clamp(a + b - c, 0, maximum);
}

/// Walks the pixels as the decoders do. A pixel like the one before it joins a run, which `flush`
/// writes once it ends; any other goes to `emit` with the pixel before it and those above it.
template <class Flush, class Emit>
void walk(const QoixHeader& header, const std::vector<Pixel>& pixels, Pixel start, Flush&& flush,
          Emit&& emit) {
    Pixel left = start;
    int run = 0;
    for (uint32_t y = 0; y < header.height; ++y) {
        for (uint32_t x = 0; x < header.width; ++x) {
            const size_t i = size_t{y} * header.width + x;
            if (pixels[i] == left) {
                ++run;
                continue;
            }
            if (run > 0) flush(run);
            run = 0;
            const Pixel* above = y > 0 ? &pixels[i - header.width] : nullptr;
            const Pixel* aboveLeft = y > 0 && x > 0 ? &pixels[i - header.width - 1] : nullptr;
            emit(pixels[i], left, above, aboveLeft);
            left = pixels[i];
        }
    }
    if (run > 0) flush(run);
}

Pixel predictMedian(const Pixel& left, const Pixel* above, const Pixel* aboveLeft, int maximum) {
    if (!above) return left;
    if (!aboveLeft) return {above->r, above->g, above->b, left.a};
    return {median(left.r, above->r, aboveLeft->r, maximum),
            median(left.g, above->g, aboveLeft->g, maximum),
            median(left.b, above->b, aboveLeft->b, maximum), left.a};
}

Pixel predictMean(const Pixel& left, const Pixel* above) {
    if (!above) return left;
    return {(left.r + above->r + 1) >> 1, (left.g + above->g + 1) >> 1,
            (left.b + above->b + 1) >> 1, left.a};
}

Bytes encodeColour(const std::vector<Pixel>& pixels, const QoixHeader& header) {
    Bytes out;
    std::array<Pixel, 64> ring{};
    size_t ringPosition = 0;
    const auto flush = [&](int run) {
        for (; run > 8; run -= std::min(run, 1024)) {
            const int more = std::min(run, 1024) - 1;
            out.push_back(uint8_t(0xF8 | more >> 8));
            out.push_back(uint8_t(more));
        }
        if (run > 0) out.push_back(uint8_t(0xF0 | (run - 1)));
    };
    const auto remember = [&](const Pixel& p) { ring[ringPosition++ % 64] = p; };
    const auto emit = [&](const Pixel& p, const Pixel& left, const Pixel* above,
                          const Pixel* aboveLeft) {
        const Pixel prediction = predictMedian(left, above, aboveLeft, 255);
        const int da = wrap(p.a - left.a, 8);
        if (const auto found = std::find(ring.begin(), ring.end(), p); found != ring.end()) {
            out.push_back(uint8_t(0x80 | (found - ring.begin())));
            return;
        }
        if (da != 0 && !fits(da, 3)) {
            out.insert(out.end(), {0xFE, uint8_t(p.r), uint8_t(p.g), uint8_t(p.b), uint8_t(p.a)});
            remember(p);
            return;
        }
        if (da != 0) out.push_back(uint8_t(0xE8 | (da + 4)));
        const int dg = wrap(p.g - prediction.g, 8);
        const int dr = wrap(p.r - prediction.r - dg, 8);
        const int db = wrap(p.b - prediction.b - dg, 8);
        const int s = dg < 0 ? 1 : 0;
        if (fits(dg, 3) && dr + 2 - s >= 0 && dr + 2 - s <= 3 && db + 2 - s >= 0 &&
            db + 2 - s <= 3) {
            out.push_back(uint8_t((dg + 4) << 4 | (dr + 2 - s) << 2 | (db + 2 - s)));
        } else if (fits(dg, 5) && fits(dr, 4) && fits(db, 4)) {
            out.insert(out.end(), {uint8_t(0xC0 | (dg + 16)), uint8_t((dr + 8) << 4 | (db + 8))});
        } else if (fits(dg, 7) && fits(dr, 6) && fits(db, 6)) {
            const int g = dg + 64, r = dr + 32, b = db + 32;
            out.insert(out.end(), {uint8_t(0xE0 | g >> 4), uint8_t((g & 15) << 4 | r >> 2),
                                   uint8_t((r & 3) << 6 | b)});
        } else if (p.r == p.g && p.g == p.b) {
            out.insert(out.end(), {0xFC, uint8_t(p.g)});
        } else {
            out.insert(out.end(), {0xFD, uint8_t(p.r), uint8_t(p.g), uint8_t(p.b)});
        }
        remember(p);
    };
    walk(header, pixels, {0, 0, 0, 255}, flush, emit);
    // No code starts in the last four bytes.
    out.resize(out.size() + 4);
    return out;
}

Bytes encodeGrey8(const std::vector<Pixel>& pixels, const QoixHeader& header) {
    BitWriter out;
    const auto flush = [&](int run) {
        for (; run > 3; run -= std::min(run, 258)) {
            out.write(15, 4);
            out.write(uint32_t(std::min(run, 258) - 4), 8);
        }
        if (run > 0) out.write(uint32_t(12 + run - 1), 4);
    };
    const auto emit = [&](const Pixel& p, const Pixel& left, const Pixel* above, const Pixel*) {
        const int prediction = above ? (left.g + above->g + 1) >> 1 : left.g;
        const int change = wrap(p.a - left.a, 8);
        if (change != 0) {
            if (change < -7 || change > 7) {
                out.write(11, 4);
                out.write(0, 4);
                out.write(uint32_t(p.g), 8);
                out.write(uint32_t(p.a), 8);
                return;
            }
            out.write(11, 4);
            out.write(uint32_t(change + 8), 4);
        }
        const int d = wrap(p.g - prediction, 8);
        if (fits(d, 3)) {
            out.write(uint32_t(d + 4), 4);
        } else if (fits(d, 5)) {
            out.write(uint32_t(8 | (d + 16) >> 4), 4);
            out.write(uint32_t((d + 16) & 15), 4);
        } else {
            out.write(10, 4);
            out.write(uint32_t(p.g), 8);
        }
    };
    walk(header, pixels, {0, 0, 0, 255}, flush, emit);
    return out.bytes();
}

/// Runs in 2-bit units: `prefix` of `prefixBits`, then 3 bits of up to 6 more, or 7 and 8 bits.
void writeTenBitRun(BitWriter& out, int run, uint32_t prefix, int prefixBits) {
    while (run > 0) {
        const int more = std::min(run - 1, 7 + 255);
        out.write(prefix, prefixBits);
        if (more < 7) {
            out.write(uint32_t(more), 3);
        } else {
            out.write(7, 3);
            out.write(uint32_t(more - 7), 8);
        }
        run -= more + 1;
    }
}

Bytes encodeTenBit(const std::vector<Pixel>& pixels, const QoixHeader& header) {
    const bool isGrey = header.channels <= 2;
    BitWriter out;
    const auto flush = [&](int run) { writeTenBitRun(out, run, 0b11110, 5); };
    const auto emit = [&](const Pixel& p, const Pixel& left, const Pixel* above,
                          const Pixel* aboveLeft) {
        const Pixel prediction = header.version >= 2 ? predictMedian(left, above, aboveLeft, 1023)
                                                     : predictMean(left, above);
        const int da = wrap(p.a - left.a, 10);
        if (da != 0 && !fits(da, 8)) {
            out.write(0b11111110, 8);
            for (const int v : isGrey ? std::vector{p.g} : std::vector{p.r, p.g, p.b}) {
                out.write(uint32_t(v), 10);
            }
            out.write(uint32_t(p.a), 10);
            return;
        }
        if (fits(da, 5) && da != 0) {
            out.write(0b11101, 5);
            out.write(uint32_t(da) & 31, 5);
        } else if (da != 0) {
            out.write(0b111110, 6);
            out.write(uint32_t(da) & 255, 8);
        }
        const int dg = wrap(p.g - prediction.g, 10);
        const int dr = wrap(p.r - prediction.r - dg, 10);
        const int db = wrap(p.b - prediction.b - dg, 10);
        struct Code {
            uint32_t prefix;
            int prefixBits, green, redBlue;
        };
        for (const Code code : {Code{0b10, 2, 4, 3}, Code{0b0, 1, 5, 4}, Code{0b110, 3, 7, 6},
                                Code{0b11100, 5, 9, 8}}) {
            if (fits(dg, code.green) &&
                (isGrey || (fits(dr, code.redBlue) && fits(db, code.redBlue)))) {
                out.write(code.prefix, code.prefixBits);
                out.write(uint32_t(dg) & ((1U << code.green) - 1), code.green);
                if (!isGrey) {
                    out.write(uint32_t(dr) & ((1U << code.redBlue) - 1), code.redBlue);
                    out.write(uint32_t(db) & ((1U << code.redBlue) - 1), code.redBlue);
                }
                return;
            }
        }
        if (p.r == p.g && p.g == p.b) {
            out.write(0b11111100, 8);
            out.write(uint32_t(p.g), 10);
            return;
        }
        out.write(0b11111101, 8);
        for (const int v : {p.r, p.g, p.b}) out.write(uint32_t(v), 10);
    };
    walk(header, pixels, {0, 0, 0, 1023}, flush, emit);
    return out.bytes();
}

Bytes encodeGrey10(const std::vector<Pixel>& pixels, const QoixHeader& header) {
    BitWriter out;
    const auto flush = [&](int run) { writeTenBitRun(out, run, 0b110, 3); };
    const auto emit = [&](const Pixel& p, const Pixel& left, const Pixel* above,
                          const Pixel* aboveLeft) {
        const int prediction = predictMedian(left, above, aboveLeft, 1023).g;
        const int da = wrap(p.a - left.a, 10);
        if (da != 0 && !fits(da, 6)) {
            out.write(0b11111110, 8);
            out.write(uint32_t(p.g), 10);
            out.write(uint32_t(p.a), 10);
            return;
        }
        if (da != 0) {
            out.write(0b111110, 6);
            out.write(uint32_t(da) & 63, 6);
        }
        const int d = wrap(p.g - prediction, 10);
        if (fits(d, 3)) {
            out.write(0b0, 1);
            out.write(uint32_t(d) & 7, 3);
        } else if (fits(d, 6)) {
            out.write(0b10, 2);
            out.write(uint32_t(d) & 63, 6);
        } else if (fits(d, 7)) {
            out.write(0b11110, 5);
            out.write(uint32_t(d) & 127, 7);
        } else {
            out.write(0b1110, 4);
            out.write(uint32_t(d) & 1023, 10);
        }
    };
    walk(header, pixels, {0, 0, 0, 1023}, flush, emit);
    return out.bytes();
}

Bytes bigEndianFloat(float value) {
    return bigEndian32(std::bit_cast<uint32_t>(value));
}

}  // namespace

Bytes qoixHeader(const QoixHeader& h) {
    return join({bytesOf("qoix"),
                 bigEndian32(h.width),
                 bigEndian32(h.height),
                 {h.version, h.channels, h.bitDepth, h.alphaMode, h.compression},
                 bigEndianFloat(h.pixelAspectRatio),
                 bigEndianFloat(h.verticalDPI)});
}

Bytes encodeQoix(const QoixHeader& header, const std::vector<uint16_t>& samples) {
    const std::vector<Pixel> pixels = pixelsOf(header, samples);
    const bool isGrey = header.channels <= 2;
    Bytes stream;
    if (header.bitDepth == 8) {
        stream = isGrey ? encodeGrey8(pixels, header) : encodeColour(pixels, header);
    } else {
        stream = isGrey && header.version >= 2 ? encodeGrey10(pixels, header)
                                               : encodeTenBit(pixels, header);
    }
    // The decoders want a few bytes of codes, even for a picture of one pixel.
    stream.resize(std::max<size_t>(stream.size(), 5));
    QoixHeader plain = header;
    plain.compression = 0;
    return join({qoixHeader(plain), stream});
}

Bytes wrapInLz4(const Bytes& file) {
    const Bytes payload(file.begin() + kHeaderSize, file.end());
    Bytes block(size_t(LZ4_compressBound(int(payload.size()))));
    const int size = LZ4_compress_default(reinterpret_cast<const char*>(payload.data()),
                                          reinterpret_cast<char*>(block.data()),
                                          int(payload.size()), int(block.size()));
    if (size <= 0) std::abort();
    block.resize(size_t(size));
    Bytes header(file.begin(), file.begin() + kHeaderSize);
    header[16] = 1;
    return join({header, bigEndian32(uint32_t(payload.size())), block});
}

}  // namespace support
