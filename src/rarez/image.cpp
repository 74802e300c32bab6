#include "rarez/image.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <utility>

#include "rarez/io.h"
#include "rarez/plugin.h"
#include "rarez/scanline.h"
#include "rarez/storage.h"

namespace rarez {
namespace {

/// The largest value for the field under `mask` such that 2^value divides `number`.
int divisibility(uintptr_t number, uint16_t mask) {
    return std::min(std::countr_zero(number), layoutField(mask, mask));
}

bool satisfies(uint16_t present, uint16_t wanted) {
    if (wanted & ~present & (layoutGapless | layoutBottomUp | layoutTopDown)) return false;
    for (const uint16_t mask :
         {layoutMultiplicityMask, layoutTrailingMask, layoutAlignmentMask, layoutBorderMask}) {
        if ((wanted & mask) > (present & mask)) return false;
    }
    return true;
}

/// Moves the pixels into new storage, converting them on the way.
bool rebuild(Image& image, PixelType target, uint16_t constraints) {
    // The row that conversions pass through lies at the head of the new block.
    const PixelType intermediate = intermediateTypeFor(image.type, target);
    const size_t scratchSize =
        target == image.type ? 0 : size_t(image.width) * pixelTypeSize(intermediate);
    std::optional<PixelStorage> storage = allocatePixelStorage(
        target, image.layerCount, image.width, image.height, constraints, scratchSize);
    if (!storage) return image.fail(errors::kOutOfMemory);
    if (image.layerCount < 1) return image.fail(errors::kUnsupportedConversion);

    for (int layer = 0; layer < image.layerCount; ++layer) {
        uint8_t* targetLayer = storage->data + ptrdiff_t{layer} * storage->layerOffset;
        scanlinesConvert({image.type, image.row(0, layer), image.pitch},
                         {target, targetLayer, storage->pitch}, image.width, image.height,
                         storage->block.data());
    }
    image.allocation = std::move(storage->block);
    image.data = storage->data;
    image.pitch = storage->pitch;
    image.layerOffset = storage->layerOffset;
    image.errorMessage = nullptr;
    return true;
}

}  // namespace

bool Image::loadFromMemory(std::span<const uint8_t> bytes, int flags) {
    allocation = {};
    data = nullptr;
    fail(errors::kNoType);

    MemoryStream stream(bytes);
    const ImageFormat format = identifyFormatFromStream(stream);
    if (format == ImageFormat::unknown) return fail(errors::kUnidentifiedFormat);
    const ImageFormatPlugin& plugin = pluginFor(format);
    if (!plugin.load) return fail(errors::kNoDecoder);

    errorMessage = nullptr;
    plugin.load(*this, stream, flags);
    return errorMessage == nullptr;
}

ImageFormat Image::identifyFormatFromStream(IOStream& stream) {
    for (size_t index = 0; index < g_plugins.size(); ++index) {
        if (g_plugins[index].detect(stream)) return ImageFormat(index);
    }
    return ImageFormat::unknown;
}

bool Image::convertTo(PixelType target, uint16_t constraints) {
    if (target == PixelType::none) return fail(errors::kUnsupportedConversion);

    const bool isEmpty = width == 0 || height == 0 || layerCount == 0;
    const bool keepsStorage = !data || (satisfies(getAdHocLayoutConstraints(), constraints) &&
                                        (target == type || isEmpty));
    if (!keepsStorage && !rebuild(*this, target, constraints)) return false;
    type = target;
    layoutConstraints = constraints;
    return true;
}

uint16_t Image::getAdHocLayoutConstraints() const {
    const int64_t rowSize = std::abs(int64_t{pitch});
    const int64_t sparePixels = rowSize / pixelTypeSize(type) - width;
    const int trailing = sparePixels >= 7 ? 3 : sparePixels >= 3 ? 2 : sparePixels >= 1 ? 1 : 0;
    const int multiplicity =
        std::max({trailing, layoutField(layoutConstraints, layoutMultiplicityMask),
                  divisibility(width, layoutMultiplicityMask)});
    const int alignment =
        divisibility(reinterpret_cast<uintptr_t>(data) | rowSize, layoutAlignmentMask);

    uint16_t constraints = makeLayoutField(multiplicity, layoutMultiplicityMask) |
                           makeLayoutField(trailing, layoutTrailingMask) |
                           makeLayoutField(alignment, layoutAlignmentMask) |
                           (layoutConstraints & layoutBorderMask);
    if (pitch <= 0) constraints |= layoutBottomUp;
    if (pitch >= 0) constraints |= layoutTopDown;
    if (pitch >= 0 && (layerCount < 2 || layerOffset == rowSize * height)) {
        constraints |= layoutGapless;
    }
    return constraints;
}

bool Image::fail(const char* message) {
    type = PixelType::none;
    errorMessage = message;
    return false;
}

}  // namespace rarez
