#pragma once

// libjpeg as a second opinion, with its accurate integer transform. Whatever it objects to ends
// the process, with its message.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "rarez/image.h"
#include "support/bytes.h"

namespace support {

enum class Upsampling {
    smooth,    ///< libjpeg's default, which interpolates chroma
    repeated,  ///< each chroma sample covers its pixels unchanged
};

struct JpegSettings {
    int quality = 90;
    bool gray = false;
    int horizontalSampling = 2;  ///< of luma; chroma is sampled 1x1
    int verticalSampling = 2;
    bool progressive = false;
    int restartInterval = 0;  ///< in MCUs
};

/// One component's DCT coefficients as the file holds them, dequantised: 64 in natural order for
/// each block, row after row of the block grid, which is rounded up to whole MCUs.
struct ComponentCoefficients {
    int horizontalSampling = 1;
    int verticalSampling = 1;
    int blocksAcross = 0;
    int blocksDown = 0;
    std::vector<std::array<int16_t, 64>> blocks;

    const std::array<int16_t, 64>& block(int x, int y) const {
        return blocks[size_t(y) * blocksAcross + x];
    }
};

struct FileCoefficients {
    int width = 0;
    int height = 0;
    std::vector<ComponentCoefficients> components;
};

/// Entropy decoding alone: libjpeg's reading of every scan, with no transform after it.
FileCoefficients libjpegCoefficients(std::span<const uint8_t> file);

/// Encodes the colour of an `rgba8` picture.
Bytes libjpegEncode(const rarez::Image& picture, const JpegSettings& settings);

/// `gray8` or `rgb8`, as the file holds it.
rarez::Image libjpegDecode(std::span<const uint8_t> file,
                           Upsampling upsampling = Upsampling::smooth);

}  // namespace support
