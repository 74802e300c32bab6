#include <span>

#include "support/macos/toolkit.h"

namespace support::mac {
namespace {

Class opaqueType;

struct DataProvider : Object {
    std::span<const uint8_t> data;
};

struct Image : Object {
    void dealloc() override { release(provider); }

    size_t width = 0;
    size_t height = 0;
    size_t bytesPerRow = 0;
    DataProvider* provider = nullptr;
};

}  // namespace

extern "C" {

Object* CGDataProviderCreateWithData(void* info, const uint8_t* data, size_t size,
                                     void* onRelease) {
    require(!info && !onRelease, "release callbacks are not modelled");
    DataProvider* provider = create<DataProvider>(opaqueType);
    provider->data = {data, size};
    return provider;
}

void CGDataProviderRelease(Object* provider) {
    release(&expect<DataProvider>(provider));
}

Object* CGImageCreate(size_t width, size_t height, size_t bitsPerComponent, size_t bitsPerPixel,
                      size_t bytesPerRow, Object* colorSpace, uint32_t bitmapInfo, Object* provider,
                      const double* decode, bool shouldInterpolate, int32_t intent) {
    require(bitsPerComponent == 8 && bitsPerPixel == 32 && bitmapInfo == 6 &&
                colorSpace == &sRGBColorSpace && !decode && shouldInterpolate && intent == 0,
            "only sRGB pixels of the bytes X, R, G, B are modelled");
    require(width > 0 && height > 0 && bytesPerRow >= 4 * width &&
                expect<DataProvider>(provider).data.size() >= bytesPerRow * height,
            "the image is empty or does not fit its data");
    Image* image = create<Image>(opaqueType);
    image->width = width;
    image->height = height;
    image->bytesPerRow = bytesPerRow;
    image->provider = &expect<DataProvider>(retain(provider));
    return image;
}

void CGImageRelease(Object* image) {
    release(&expect<Image>(image));
}

void CGContextDrawImage(Object* context, Rect rect, Object* drawn) {
    const Image& image = expect<Image>(drawn);
    require(context == &graphicsContext && desktop.viewBeingDrawn, "drawing without a context");
    require(rect.width == image.width && rect.height == image.height, "the image would be scaled");
    desktop.lastImageRect = rect;

    // The system may read all that the provider offers, so let the address sanitizer see that.
    const std::vector<uint8_t> data(image.provider->data.begin(), image.provider->data.end());

    View& view = *desktop.viewBeingDrawn;
    const auto viewWidth = static_cast<size_t>(view.frame.width);
    const auto left = static_cast<size_t>(rect.x);
    const auto top = static_cast<size_t>(view.frame.height - rect.y - rect.height);
    for (size_t y = 0; y < image.height; ++y) {
        for (size_t x = 0; x < image.width; ++x) {
            const uint8_t* xrgb = &data[y * image.bytesPerRow + 4 * x];
            view.pixels.at((top + y) * viewWidth + left + x) = {xrgb[1], xrgb[2], xrgb[3],
                                                                UINT8_MAX};
        }
    }
}

Object* CFRetain(Object* object) {
    return retain(object);
}

void CFRelease(Object* object) {
    release(object);
}

}  // extern "C"

}  // namespace support::mac
