#include "rarez/codecs/jpeg/colour.h"

#include <algorithm>
#include <array>

#include "rarez/codecs/jpeg/blocks.h"

namespace rarez::jpeg {
namespace {

// YCbCr to RGB in 16-bit fixed point: R = Y + 1.402 Cr, G = Y - 0.34414 Cb - 0.71414 Cr,
// B = Y + 1.772 Cb, with Cb and Cr centred on 128.
constexpr int kFixedBits = 16;
constexpr int32_t kHalf = 1 << (kFixedBits - 1);

struct ColourTables {
    std::array<int32_t, 256> redFromCr;
    std::array<int32_t, 256> blueFromCb;
    std::array<int32_t, 256> greenFromCr;  ///< unshifted, so that both green parts round once
    std::array<int32_t, 256> greenFromCb;
};

constexpr ColourTables kTables = [] {
    ColourTables tables{};
    for (int i = 0; i < 256; ++i) {
        const int k = i - 128;
        tables.redFromCr[i] = (91881 * k + kHalf) >> kFixedBits;
        tables.blueFromCb[i] = (116130 * k + kHalf) >> kFixedBits;
        tables.greenFromCr[i] = -46802 * k;
        tables.greenFromCb[i] = -22554 * k + kHalf;
    }
    return tables;
}();

constexpr int mcuWidthOf(Layout layout) {
    return layout == Layout::h2v1 || layout == Layout::h2v2 ? 2 * kBlockSide : kBlockSide;
}

uint8_t clampChannel(int value) {
    return uint8_t(std::clamp(value, 0, int{UINT8_MAX}));
}

template <int kChannels>
[[gnu::always_inline]] inline void storeGray(uint8_t gray, uint8_t* pixel) {
    std::fill_n(pixel, std::min(kChannels, 3), gray);
    if constexpr (kChannels == 4) pixel[3] = UINT8_MAX;
}

template <int kChannels>
[[gnu::always_inline]] inline void storeColour(int y, int cb, int cr, uint8_t* pixel) {
    const uint8_t red = clampChannel(y + kTables.redFromCr[cr]);
    const uint8_t green =
        clampChannel(y + ((kTables.greenFromCb[cb] + kTables.greenFromCr[cr]) >> kFixedBits));
    const uint8_t blue = clampChannel(y + kTables.blueFromCb[cb]);
    if constexpr (kChannels == 1) {
        pixel[0] = uint8_t((19595 * red + 38470 * green + 7471 * blue + kHalf) >> kFixedBits);
    } else {
        pixel[0] = red;
        pixel[1] = green;
        pixel[2] = blue;
        if constexpr (kChannels == 4) pixel[3] = UINT8_MAX;
    }
}

/// Up to 8 pixels from one line of a luma block, and the chroma that covers them: one chroma
/// sample for every 2^`kChromaShift` pixels.
template <int kChannels, int kChromaShift>
[[gnu::always_inline]] inline void convertSpan(const uint8_t* y, const uint8_t* cb,
                                               const uint8_t* cr, int count, uint8_t* pixels) {
    for (int x = 0; x < count; ++x, pixels += kChannels) {
        storeColour<kChannels>(y[x], cb[x >> kChromaShift], cr[x >> kChromaShift], pixels);
    }
}

/// The pixels of one line of one MCU, at most `count` of them.
template <Layout kLayout, int kChannels>
[[gnu::always_inline]] inline void convertMcuLine(const uint8_t* mcu, int line, int count,
                                                  uint8_t* pixels) {
    constexpr int kB = kBlockSize;
    constexpr int kSide = kBlockSide;
    const int inBlock = (line % kSide) * kSide;
    if constexpr (kLayout == Layout::grey) {
        for (int x = 0; x < count; ++x) storeGray<kChannels>(mcu[inBlock + x], pixels + x * kChannels);
    } else if constexpr (kLayout == Layout::h1v1) {
        convertSpan<kChannels, 0>(mcu + inBlock, mcu + kB + inBlock, mcu + 2 * kB + inBlock, count,
                                  pixels);
    } else if constexpr (kLayout == Layout::h2v1) {
        const int chroma = line * kSide;
        for (int half = 0; half < 2 && count > half * kSide; ++half) {
            const int offset = half * kSide / 2;
            convertSpan<kChannels, 1>(mcu + half * kB + inBlock, mcu + 2 * kB + chroma + offset,
                                      mcu + 3 * kB + chroma + offset,
                                      std::min(count - half * kSide, kSide),
                                      pixels + half * kSide * kChannels);
        }
    } else if constexpr (kLayout == Layout::h1v2) {
        const int chroma = (line / 2) * kSide;
        convertSpan<kChannels, 0>(mcu + (line / kSide) * kB + inBlock, mcu + 2 * kB + chroma,
                                  mcu + 3 * kB + chroma, count, pixels);
    } else {
        for (int half = 0; half < 2 && count > half * kSide; ++half) {
            const int i = ((line / kSide) * 2 + half) * kB + inBlock;
            convertSpan<kChannels, 0>(mcu + i, mcu + 4 * kB + i, mcu + 8 * kB + i,
                                      std::min(count - half * kSide, kSide),
                                      pixels + half * kSide * kChannels);
        }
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
