#include "rarez/storage.h"

#include <algorithm>

#include "rarez/arithmetic.h"

namespace rarez {
namespace {

constexpr uint64_t roundUp(uint64_t value, uint64_t multiple) {
    return ceilDiv(value, multiple) * multiple;
}

constexpr bool isWithin(int value, int limit) {
    return value >= 0 && value <= limit;
}

/// Pixels from the start of a row to the start of the next, before alignment.
uint64_t paddedWidth(uint64_t width, uint16_t constraints) {
    const uint64_t multiple = 1U << layoutField(constraints, layoutMultiplicityMask);
    const uint64_t trailing = (1U << layoutField(constraints, layoutTrailingMask)) - 1;
    const uint64_t border = layoutField(constraints, layoutBorderMask);
    // The right border is among the pixels that follow the row.
    return border + std::max(width + trailing, roundUp(width + border, multiple));
}

}  // namespace

std::optional<PixelStorage> allocatePixelStorage(PixelType type, int layerCount, int width,
                                                 int height, uint16_t constraints,
                                                 size_t extraLeadingBytes) {
    if (!isWithin(layerCount, kMaxLayerCount) || !isWithin(width, kMaxImageSide) ||
        !isWithin(height, kMaxImageSide)) {
        return std::nullopt;
    }
    const uint64_t pixelSize = pixelTypeSize(type);
    const uint64_t alignment = 1U << layoutField(constraints, layoutAlignmentMask);
    const uint64_t border = layoutField(constraints, layoutBorderMask);
    const uint64_t pitch = roundUp(paddedWidth(width, constraints) * pixelSize, alignment);
    const uint64_t layerSize = pitch * (height + 2 * border);

    // This limit comes first, as it also keeps the product below from overflowing.
    const uint64_t layerOffset = layerCount >= 2 ? layerSize : 0;
    if (layerOffset > INT32_MAX) return std::nullopt;
    const uint64_t size = layerCount * layerSize + extraLeadingBytes + alignment - 1;
    if (size > kMaxImageBytes) return std::nullopt;

    PixelStorage storage{Buffer<uint8_t>::allocate(size)};
    if (!storage.block) return std::nullopt;
    storage.pitch = int32_t(pitch);
    storage.layerOffset = int32_t(layerOffset);

    const auto start = reinterpret_cast<uintptr_t>(storage.block.data());
    uintptr_t topLeft =
        roundUp(start + extraLeadingBytes + border * (pitch + pixelSize), alignment);
    if (constraints & layoutBottomUp) {
        topLeft += std::max(height - 1, 0) * pitch;
        storage.pitch = -storage.pitch;
    }
    storage.data = reinterpret_cast<uint8_t*>(topLeft);
    return storage;
}

}  // namespace rarez
