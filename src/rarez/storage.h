#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "rarez/types.h"

namespace rarez {

/// The number that the bits under one of the `layout...Mask` constants hold.
constexpr int layoutField(uint16_t constraints, uint16_t mask) {
    return (constraints & mask) >> std::countr_zero(mask);
}

/// The constraints that hold `value` under `mask` and nothing else.
constexpr uint16_t makeLayoutField(int value, uint16_t mask) {
    return uint16_t(value << std::countr_zero(mask));
}

struct PixelStorage {
    Buffer<uint8_t> block;
    uint8_t* data = nullptr;  ///< the top left pixel of the first layer
    int32_t pitch = 0;
    int32_t layerOffset = 0;
};

/// Room for pixels under `constraints`, behind `extraLeadingBytes` that are the caller's to use.
/// Nothing when the heap refuses, or the image is beyond the limits of side, layers or bytes.
std::optional<PixelStorage> allocatePixelStorage(PixelType type, int layerCount, int width,
                                                 int height, uint16_t constraints,
                                                 size_t extraLeadingBytes = 0);

}  // namespace rarez
