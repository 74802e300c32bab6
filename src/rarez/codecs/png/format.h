#pragma once

// The numbers of the PNG format (ISO/IEC 15948) that reading and writing share.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

namespace rarez::png {

inline constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

constexpr uint32_t chunkType(const char (&name)[5]) {
    return uint32_t(name[0] << 24 | name[1] << 16 | name[2] << 8 | name[3]);
}

inline constexpr uint32_t kHeaderLength = 13;

/// By bits in a sample, up to 8: what brings a grey sample to the range of a byte.
inline constexpr std::array<uint8_t, 9> pngdec_depth_scale_table = {0, 255, 85, 0, 17, 0, 0, 0, 1};

enum class ColourType : uint8_t { gray = 0, rgb = 2, palette = 3, grayAlpha = 4, rgba = 6 };

/// Samples in a pixel, or 0 for a colour type that does not exist.
constexpr int channelsOf(ColourType type) {
    switch (type) {
        case ColourType::gray:
        case ColourType::palette: return 1;
        case ColourType::grayAlpha: return 2;
        case ColourType::rgb: return 3;
        case ColourType::rgba: return 4;
    }
    return 0;
}

/// The content of the IHDR chunk.
struct Header {
    uint32_t width = 0;
    uint32_t height = 0;
    int depth = 0;  ///< bits in a sample
    ColourType colourType = ColourType::gray;
    bool isInterlaced = false;

    int channels() const { return channelsOf(colourType); }
    size_t rowSize() const { return (size_t{width} * channels() * depth + 7) / 8; }
    /// All rows, each behind its filter byte.
    size_t filteredSize() const { return height * (rowSize() + 1); }
    /// How far to the left, in bytes, the filters look.
    int filterUnit() const { return depth < 8 ? 1 : channels() * depth / 8; }
    /// For depths up to 8.
    uint8_t depthScale() const { return pngdec_depth_scale_table[depth]; }
};

/// Turns 16-bit samples from the file's byte order to the machine's, or back.
inline void swapSampleBytes(std::span<uint8_t> bytes) {
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
}

}  // namespace rarez::png
