#include "ravok/gui/pixel_order.h"

#include <bit>

#include "ravok/core/fatal.h"
#include "ravok/cpu/simd.h"

namespace ravok {
namespace {

using namespace simd;

// A pixel is handled as one word, with its first byte lowest.
static_assert(std::endian::native == std::endian::little);
constexpr uint32_t kByte0 = 0x000000FF;
constexpr uint32_t kByte1 = 0x0000FF00;
constexpr uint32_t kByte3 = 0xFF000000;

constexpr int kGroup = sizeof(U32x4) / sizeof(RGBA8);

/// `convert` takes a single pixel as well as a group of them.
template <class Convert>
void convertPixels(ImageRef<RGBA8> image, Convert convert) {
    for (int y = 0; y < image.h; ++y) {
        RGBA8* row = image.row(y);
        int x = 0;
        for (; x + kGroup <= image.w; x += kGroup) store(row + x, convert(load<U32x4>(row + x)));
        for (; x < image.w; ++x) store(row + x, convert(load<uint32_t>(row + x)));
    }
}

}  // namespace

void convertToWindowOrder(ImageRef<RGBA8> image, WindowPixelFormat format) {
    switch (format) {
        case WindowPixelFormat::BGRA8:
            return convertPixels(image, [](auto rgba) {
                return (rgba >> 16 & kByte0) | (rgba & kByte1) | (rgba & kByte0) << 16 | kByte3;
            });
        case WindowPixelFormat::ARGB8:
            return shuffleComponentsRGBA8ToARGB8AndForceAlphaTo255(image);
        case WindowPixelFormat::RGBA8:
            return convertPixels(image, [](auto rgba) { return rgba | kByte3; });
    }
    fatal("unknown window pixel format");
}

void shuffleComponentsRGBA8ToARGB8AndForceAlphaTo255(ImageRef<RGBA8> image) {
    convertPixels(image, [](auto rgba) { return rgba << 8 | kByte0; });
}

RGBA8 blackInWindowOrder(WindowPixelFormat format) {
    RGBA8 black{};
    convertToWindowOrder({1, 1, sizeof black, &black}, format);
    return black;
}

}  // namespace ravok
