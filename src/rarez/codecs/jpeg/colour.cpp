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

struct Sample {
    int y;
    int cb;
    int cr;
};

constexpr int mcuWidthOf(Layout layout) {
    return layout == Layout::h2v1 || layout == Layout::h2v2 ? 2 * kBlockSide : kBlockSide;
}

/// The samples of pixel (x, line) of one MCU.
template <Layout kLayout>
Sample sampleAt(const uint8_t* mcu, int line, int x) {
    constexpr int kB = kBlockSize;
    if constexpr (kLayout == Layout::grey) {
        return {mcu[line * kBlockSide + x], 0, 0};
    } else if constexpr (kLayout == Layout::h1v1) {
        const int i = line * kBlockSide + x;
        return {mcu[i], mcu[kB + i], mcu[2 * kB + i]};
    } else if constexpr (kLayout == Layout::h2v1) {
        const int chroma = line * kBlockSide + x / 2;
        return {mcu[(x / kBlockSide) * kB + line * kBlockSide + x % kBlockSide],
                mcu[2 * kB + chroma], mcu[3 * kB + chroma]};
    } else if constexpr (kLayout == Layout::h1v2) {
        const int chroma = (line / 2) * kBlockSide + x;
        return {mcu[(line / kBlockSide) * kB + (line % kBlockSide) * kBlockSide + x],
                mcu[2 * kB + chroma], mcu[3 * kB + chroma]};
    } else {
        const int block = (line / kBlockSide) * 2 + x / kBlockSide;
        const int i = block * kB + (line % kBlockSide) * kBlockSide + x % kBlockSide;
        return {mcu[i], mcu[4 * kB + i], mcu[8 * kB + i]};
    }
}

uint8_t clampChannel(int value) {
    return uint8_t(std::clamp(value, 0, int{UINT8_MAX}));
}

template <bool kIsColour, int kChannels>
void store(const Sample& sample, uint8_t* pixel) {
    if constexpr (!kIsColour) {
        std::fill_n(pixel, std::min(kChannels, 3), uint8_t(sample.y));
    } else {
        const uint8_t red = clampChannel(sample.y + kTables.redFromCr[sample.cr]);
        const uint8_t green = clampChannel(
            sample.y + ((kTables.greenFromCb[sample.cb] + kTables.greenFromCr[sample.cr]) >> 16));
        const uint8_t blue = clampChannel(sample.y + kTables.blueFromCb[sample.cb]);
        if constexpr (kChannels == 1) {
            pixel[0] = uint8_t((19595 * red + 38470 * green + 7471 * blue + kHalf) >> kFixedBits);
        } else {
            pixel[0] = red;
            pixel[1] = green;
            pixel[2] = blue;
        }
    }
    if constexpr (kChannels == 4) pixel[3] = UINT8_MAX;
}

template <Layout kLayout, int kChannels>
void convertLine(const uint8_t* samples, size_t mcuStride, int line, int width, uint8_t* pixels) {
    constexpr int kMcuWidth = mcuWidthOf(kLayout);
    for (int left = 0; left < width; left += kMcuWidth, samples += mcuStride) {
        const int count = std::min(kMcuWidth, width - left);
        uint8_t* pixel = pixels + size_t(left) * kChannels;
        for (int x = 0; x < count; ++x, pixel += kChannels) {
            store<kLayout != Layout::grey, kChannels>(sampleAt<kLayout>(samples, line, x), pixel);
        }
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
