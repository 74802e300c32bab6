#pragma once

#include <cstddef>
#include <cstdint>

#include "ravok/macos/shared_lib_loader.h"

namespace ravok::macos {

struct CGPoint {
    double x;
    double y;
};

struct CGSize {
    double width;
    double height;
};

struct CGRect {
    CGPoint origin;
    CGSize size;
};

using CGColorSpaceRef = struct CGColorSpace*;
using CGContextRef = struct CGContext*;
using CGDataProviderRef = struct CGDataProvider*;
using CGImageRef = struct CGImage*;

/// Pixels have no alpha, and their first byte is skipped.
inline constexpr uint32_t kCGImageAlphaNoneSkipFirst = 6;
inline constexpr int32_t kCGRenderingIntentDefault = 0;

inline void (*CGContextDrawImage)(CGContextRef, CGRect, CGImageRef);
inline CGImageRef (*CGImageCreate)(size_t width, size_t height, size_t bitsPerComponent,
                                   size_t bitsPerPixel, size_t bytesPerRow, CGColorSpaceRef,
                                   uint32_t bitmapInfo, CGDataProviderRef, const double* decode,
                                   bool shouldInterpolate, int32_t intent);
inline void (*CGImageRelease)(CGImageRef);
inline CGDataProviderRef (*CGDataProviderCreateWithData)(void* info, const void* data, size_t size,
                                                         void (*releaseData)(void*, const void*,
                                                                             size_t));
inline void (*CGDataProviderRelease)(CGDataProviderRef);

class CoreGraphicsLoader final : public SharedLibLoader {
public:
    constexpr CoreGraphicsLoader()
        : SharedLibLoader("/System/Library/Frameworks/CoreGraphics.framework/CoreGraphics") {}

private:
    void loadSymbols() override;
};

/// Binds the functions above, once in the life of the process.
void acquireCoreGraphicsFunctions();

}  // namespace ravok::macos
