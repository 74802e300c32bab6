#include "rarez/codecs/jpeg/colour.h"

#include <algorithm>
#include <array>

#include "rarez/codecs/jpeg/blocks.h"
#include "ravok/cpu/simd.h"

namespace rarez::jpeg {
namespace {

using ravok::simd::I16x8;
using ravok::simd::I32x4;
using ravok::simd::shuffle;
using ravok::simd::U8x16;

// YCbCr to RGB in 16-bit fixed point: R = Y + 1.402 Cr, G = Y - 0.34414 Cb - 0.71414 Cr,
// B = Y + 1.772 Cb, with Cb and Cr centred on 128.
constexpr int kFixedBits = 16;
constexpr int32_t kHalf = 1 << (kFixedBits - 1);

constexpr int mcuWidthOf(Layout layout) {
    return layout == Layout::h2v1 || layout == Layout::h2v2 ? 2 * kBlockSide : kBlockSide;
}

template <int kChannels>
[[gnu::always_inline]] inline void storeGray(uint8_t gray, uint8_t* pixel) {
    std::fill_n(pixel, std::min(kChannels, 3), gray);
    if constexpr (kChannels == 4) pixel[3] = UINT8_MAX;
}

/// The colour of eight pixels, with the arithmetic of the tables: 91881 = 65536 + 26345,
/// 116130 = 2 x 65536 - 14942 and -46802 = -65536 + 18734 split each weight into a whole part and
/// one that fits the 16-bit multiply-add, which sums exactly.
struct EightColours {
    U8x16 red;
    U8x16 green;
    U8x16 blue;
};

[[gnu::always_inline]] inline EightColours colourOf(U8x16 y, U8x16 cb, U8x16 cr) {
    const auto centred = [](U8x16 v) { return I16x8(ravok::simd::widenLow(v)) - int16_t{128}; };
    const I16x8 luma = I16x8(ravok::simd::widenLow(y));
    const I16x8 kb = centred(cb);
    const I16x8 kr = centred(cr);
    const I16x8 two = {2, 2, 2, 2, 2, 2, 2, 2};
    // (a * ca + b * cb) >> 16 in each lane, with the lanes of a and b paired for the multiply-add.
    const auto weighed = [](I16x8 a, I16x8 b, int16_t ca, int16_t cb2, int32_t rounding) {
        const I16x8 weights = {ca, cb2, ca, cb2, ca, cb2, ca, cb2};
        const I32x4 low =
            ravok::simd::multiplyAddPairs(shuffle<0, 8, 1, 9, 2, 10, 3, 11>(a, b), weights);
        const I32x4 high =
            ravok::simd::multiplyAddPairs(shuffle<4, 12, 5, 13, 6, 14, 7, 15>(a, b), weights);
        return ravok::simd::narrow((low + rounding) >> kFixedBits, (high + rounding) >> kFixedBits);
    };
    const I16x8 red = luma + kr + weighed(kr, two, 26345, int16_t(kHalf / 2), 0);
    const I16x8 blue = luma + kb + kb + weighed(kb, two, -14942, int16_t(kHalf / 2), 0);
    const I16x8 green = luma - kr + weighed(kr, kb, 18734, -22554, kHalf);
    return {ravok::simd::narrow(red, red), ravok::simd::narrow(green, green),
            ravok::simd::narrow(blue, blue)};
}

/// Up to 8 pixels from one line of a luma block, and the chroma that covers them: one chroma
/// sample for every 2^`kChromaShift` pixels.
template <int kChannels, int kChromaShift>
[[gnu::always_inline]] inline void convertSpan(const uint8_t* y, const uint8_t* cb,
                                               const uint8_t* cr, int count, uint8_t* pixels) {
    const auto chroma = [](const uint8_t* samples) {
        if constexpr (kChromaShift == 0) {
            return ravok::simd::load64<U8x16>(samples);
        } else {
            const auto four = ravok::simd::load32<U8x16>(samples);
            return shuffle<0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7>(four);
        }
    };
    const EightColours colours = colourOf(ravok::simd::load64<U8x16>(y), chroma(cb), chroma(cr));
    // A whole span goes straight to the pixels; the last of a line, through a copy.
    std::array<uint8_t, 8 * kChannels> partial;
    uint8_t* eight = count == 8 ? pixels : partial.data();
    if constexpr (kChannels == 4) {
        const U8x16 opaque = ~U8x16{};
        const auto redGreen =
            ravok::simd::U16x8(shuffle<0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23>(
                colours.red, colours.green));
        const auto blueAlpha = ravok::simd::U16x8(
            shuffle<0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23>(colours.blue, opaque));
        ravok::simd::store(eight, shuffle<0, 8, 1, 9, 2, 10, 3, 11>(redGreen, blueAlpha));
        ravok::simd::store(eight + 16, shuffle<4, 12, 5, 13, 6, 14, 7, 15>(redGreen, blueAlpha));
    } else {
        // Through memory: taking bytes out of vector lanes one by one costs more.
        std::array<uint8_t, 16> red;
        std::array<uint8_t, 16> green;
        std::array<uint8_t, 16> blue;
        ravok::simd::store(red.data(), colours.red);
        ravok::simd::store(green.data(), colours.green);
        ravok::simd::store(blue.data(), colours.blue);
        for (int x = 0; x < 8; ++x) {
            if constexpr (kChannels == 1) {
                eight[x] = uint8_t((19595 * red[x] + 38470 * green[x] + 7471 * blue[x] + kHalf) >>
                                   kFixedBits);
            } else {
                eight[3 * x] = red[x];
                eight[3 * x + 1] = green[x];
                eight[3 * x + 2] = blue[x];
            }
        }
    }
    if (count < 8) std::copy_n(partial.begin(), count * kChannels, pixels);
}

// The pixels of one line of one MCU, at most `count` of them, for each layout.

template <int kChannels>
[[gnu::always_inline]] inline void gray_convert(const uint8_t* mcu, int line, int count,
                                                uint8_t* pixels) {
    const uint8_t* y = mcu + line * kBlockSide;
    for (int x = 0; x < count; ++x) storeGray<kChannels>(y[x], pixels + x * kChannels);
}

template <int kChannels>
[[gnu::always_inline]] inline void H1V1Convert(const uint8_t* mcu, int line, int count,
                                               uint8_t* pixels) {
    const int inBlock = line * kBlockSide;
    convertSpan<kChannels, 0>(mcu + inBlock, mcu + kBlockSize + inBlock,
                              mcu + 2 * kBlockSize + inBlock, count, pixels);
}

/// Two luma blocks side by side; each chroma sample covers two pixels of its line.
template <int kChannels>
[[gnu::always_inline]] inline void H2V1Convert(const uint8_t* mcu, int line, int count,
                                               uint8_t* pixels) {
    const int inBlock = line * kBlockSide;
    for (int half = 0; half < 2 && count > half * kBlockSide; ++half) {
        const int chroma = inBlock + half * kBlockSide / 2;
        convertSpan<kChannels, 1>(mcu + half * kBlockSize + inBlock, mcu + 2 * kBlockSize + chroma,
                                  mcu + 3 * kBlockSize + chroma,
                                  std::min(count - half * kBlockSide, kBlockSide),
                                  pixels + half * kBlockSide * kChannels);
    }
}

/// Two luma blocks one above the other; each chroma line covers two lines.
template <int kChannels>
[[gnu::always_inline]] inline void H1V2Convert(const uint8_t* mcu, int line, int count,
                                               uint8_t* pixels) {
    const int inBlock = (line % kBlockSide) * kBlockSide;
    const int chroma = (line / 2) * kBlockSide;
    convertSpan<kChannels, 0>(mcu + (line / kBlockSide) * kBlockSize + inBlock,
                              mcu + 2 * kBlockSize + chroma, mcu + 3 * kBlockSize + chroma, count,
                              pixels);
}

/// Four luma blocks, then the chroma at full resolution, four blocks each in the same order.
template <int kChannels>
[[gnu::always_inline]] inline void expanded_convert(const uint8_t* mcu, int line, int count,
                                                    uint8_t* pixels) {
    const int inBlock = (line % kBlockSide) * kBlockSide;
    for (int half = 0; half < 2 && count > half * kBlockSide; ++half) {
        const int i = ((line / kBlockSide) * 2 + half) * kBlockSize + inBlock;
        convertSpan<kChannels, 0>(mcu + i, mcu + 4 * kBlockSize + i, mcu + 8 * kBlockSize + i,
                                  std::min(count - half * kBlockSide, kBlockSide),
                                  pixels + half * kBlockSide * kChannels);
    }
}

template <Layout kLayout, int kChannels>
[[gnu::always_inline]] inline void convertMcuLine(const uint8_t* mcu, int line, int count,
                                                  uint8_t* pixels) {
    if constexpr (kLayout == Layout::grey) {
        gray_convert<kChannels>(mcu, line, count, pixels);
    } else if constexpr (kLayout == Layout::h1v1) {
        H1V1Convert<kChannels>(mcu, line, count, pixels);
    } else if constexpr (kLayout == Layout::h2v1) {
        H2V1Convert<kChannels>(mcu, line, count, pixels);
    } else if constexpr (kLayout == Layout::h1v2) {
        H1V2Convert<kChannels>(mcu, line, count, pixels);
    } else {
        expanded_convert<kChannels>(mcu, line, count, pixels);
    }
}

template <Layout kLayout, int kChannels>
void convertLine(const uint8_t* samples, size_t mcuStride, int line, int width, uint8_t* pixels) {
    constexpr int kMcuWidth = mcuWidthOf(kLayout);
    for (int left = 0; left < width; left += kMcuWidth, samples += mcuStride) {
        convertMcuLine<kLayout, kChannels>(samples, line, std::min(kMcuWidth, width - left),
                                           pixels + size_t(left) * kChannels);
    }
}

template <Layout kLayout>
LineConverter converterFor(int channels) {
    switch (channels) {
        case 1: return convertLine<kLayout, 1>;
        case 3: return convertLine<kLayout, 3>;
        default: return convertLine<kLayout, 4>;
    }
}

}  // namespace

LineConverter lineConverterFor(Layout layout, int channels) {
    switch (layout) {
        case Layout::grey: return converterFor<Layout::grey>(channels);
        case Layout::h1v1: return converterFor<Layout::h1v1>(channels);
        case Layout::h2v1: return converterFor<Layout::h2v1>(channels);
        case Layout::h1v2: return converterFor<Layout::h1v2>(channels);
        case Layout::h2v2: break;
    }
    return converterFor<Layout::h2v2>(channels);
}

}  // namespace rarez::jpeg
