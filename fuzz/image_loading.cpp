#include "image_loading.h"

#include <sanitizer/asan_interface.h>

#include <array>

#include "rarez/image.h"
#include "rarez/io.h"
#include "require.h"

// Four bytes of a header can ask for gigabytes. Refusing them keeps the runs short, and leads
// them through the decoders' out-of-memory paths.
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options() {
    return "allocator_may_return_null=1:max_allocation_size_mb=32";
}

namespace fuzz {
namespace {

using namespace rarez;

int flagsFor(std::span<const uint8_t> file) {
    if (file.size() < sizeof(uint32_t)) return 0;
    const uint32_t choice = readLittleEndian32(file.last(sizeof(uint32_t)).data());
    constexpr std::array kColour = {0, 0, loadForceGray, loadForceRgb};
    constexpr std::array kAlpha = {0, 0, loadForceAlpha, loadDropAlpha};
    constexpr std::array kComponent = {0, loadForce8Bit, loadForce16Bit, loadForceFloat32};
    constexpr std::array kPremultiplied = {0, loadPremultiplied, loadNotPremultiplied,
                                           loadPremultiplied | loadNotPremultiplied};
    const int constraints = int(choice & UINT16_MAX);
    return constraints | kColour[choice >> 16 & 3] | kAlpha[choice >> 18 & 3] |
           kComponent[choice >> 20 & 3] | kPremultiplied[choice >> 22 & 3];
}

}  // namespace

void loadImage(std::span<const uint8_t> file, std::optional<ImageFormat> format) {
    MemoryStream stream(file);
    if (format && Image::identifyFormatFromStream(stream) != *format) return;

    const int flags = flagsFor(file);
    Image image;
    if (!image.loadFromMemory(file, flags)) {
        require(image.errorMessage && image.type == PixelType::none, "a failure has a message");
        return;
    }
    require(!image.errorMessage && image.type != PixelType::none, "a success has a type");
    require(applyLoadFlags(image.type, flags) == image.type, "the type obeys the flags");
    require(
        (image.getAdHocLayoutConstraints() & layoutAlignmentMask) >= (flags & layoutAlignmentMask),
        "the rows are aligned");
    require(image.width > 0 && image.height > 0 && image.layerCount == 1, "there are pixels");
    for (const int y : {0, image.height - 1}) {
        const size_t rowSize = size_t(image.width) * pixelTypeSize(image.type);
        require(!__asan_region_is_poisoned(image.row(y), rowSize), "the rows can be read");
    }
}

}  // namespace fuzz
