#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "rarez/codecs/sqz/sqz.h"

namespace rarez::sqz {

/// Entry i is 255 times the sRGB transfer function at i / 511, rounded.
extern const std::array<uint8_t, 512> SQZ_linear_to_sRGB;

// One pixel from its three reconstructed planes, each result clamped to 0 to 255.
std::array<uint8_t, 3> SQZ_color_process_ycocg_r(int16_t p0, int16_t p1, int16_t p2);
std::array<uint8_t, 3> SQZ_color_process_oklab(int16_t p0, int16_t p1, int16_t p2);
std::array<uint8_t, 3> SQZ_color_process_logl1(int16_t p0, int16_t p1, int16_t p2);

/// `planes` holds one or three planes of width x height, `planeSize` values apart.
void SQZ_color_process(ColourMode mode, const int16_t* planes, size_t planeSize, size_t width,
                       size_t height, uint8_t* destination, size_t pitch);

}  // namespace rarez::sqz
