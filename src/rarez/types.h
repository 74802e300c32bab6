#pragma once

#include <cstdint>
#include <cstdlib>

#include "flate/buffer.h"

namespace rarez {

using flate::Buffer;

enum class ImageFormat : int32_t {
    unknown = -1,
    JPEG,
    PNG,
    QOI,
    QOIX,
    DDS,
    TGA,
    GIF,
    BMP,
    JXL,
    SQZ,
    WEBP,
};

/// Six channel layouts with three kinds of component each: interleaved, in native byte order.
enum class PixelType : int32_t {
    none = -1,
    gray8,
    gray16,
    grayF32,
    grayAlpha8,
    grayAlpha16,
    grayAlphaF32,
    grayAlphaPremul8,
    grayAlphaPremul16,
    grayAlphaPremulF32,
    rgb8,
    rgb16,
    rgbF32,
    rgba8,
    rgba16,
    rgbaF32,
    rgbaPremul8,
    rgbaPremul16,
    rgbaPremulF32,
};

enum class Component { uint8, uint16, float32 };
enum class Alpha { none, straight, premultiplied };

inline constexpr int kComponentKinds = 3;
inline constexpr int kAlphaKinds = 3;
inline constexpr int kPixelTypeCount = 2 * kAlphaKinds * kComponentKinds;

/// A pixel type taken apart into its three independent properties.
struct PixelTraits {
    bool colour;
    Alpha alpha;
    Component component;

    constexpr PixelType type() const {
        return PixelType((int(colour) * kAlphaKinds + int(alpha)) * kComponentKinds +
                         int(component));
    }
    constexpr int channels() const { return (colour ? 3 : 1) + (alpha == Alpha::none ? 0 : 1); }
    constexpr int componentSize() const { return 1 << int(component); }
};

/// Stops the process when asked about `PixelType::none`, and so do the two functions below.
constexpr PixelTraits traitsOf(PixelType type) {
    if (int(type) < 0 || int(type) >= kPixelTypeCount) std::abort();
    const int layout = int(type) / kComponentKinds;
    return {layout >= kAlphaKinds, Alpha(layout % kAlphaKinds),
            Component(int(type) % kComponentKinds)};
}

constexpr int pixelTypeNumChannels(PixelType type) {
    return traitsOf(type).channels();
}

/// Bytes per pixel.
constexpr int pixelTypeSize(PixelType type) {
    return pixelTypeNumChannels(type) * traitsOf(type).componentSize();
}

/// The type of 1 (grey), 2 (grey, alpha), 3 (RGB) or 4 (RGBA) channels.
constexpr PixelType pixelTypeFor(int channels, Component component, Alpha alpha = Alpha::straight) {
    return PixelTraits{channels >= 3, channels % 2 == 0 ? alpha : Alpha::none, component}.type();
}

// Layout constraints: what a reader of the pixels may rely on.

/// m: rows can be read in whole groups of 2^m pixels.
inline constexpr uint16_t layoutMultiplicityMask = 0x003;
/// t: 2^t - 1 pixels can be read after the last of each row.
inline constexpr uint16_t layoutTrailingMask = 0x00C;
/// a: every row starts at a multiple of 2^a bytes.
inline constexpr uint16_t layoutAlignmentMask = 0x070;
/// b: b pixels can be read on every side of each layer.
inline constexpr uint16_t layoutBorderMask = 0x180;
inline constexpr uint16_t layoutBottomUp = 0x200;
inline constexpr uint16_t layoutTopDown = 0x400;
/// Layers follow one another without a gap, and the pitch is not negative.
inline constexpr uint16_t layoutGapless = 0x800;

// Load flags: layout constraints in the low 16 bits, and these to choose the pixel type.

inline constexpr int loadForceGray = 0x10000;
inline constexpr int loadForceAlpha = 0x20000;
inline constexpr int loadDropAlpha = 0x40000;
inline constexpr int loadForceRgb = 0x80000;
inline constexpr int loadForce8Bit = 0x100000;
inline constexpr int loadForce16Bit = 0x200000;
inline constexpr int loadForceFloat32 = 0x400000;
inline constexpr int loadPremultiplied = 0x1000000;
inline constexpr int loadNotPremultiplied = 0x2000000;

/// Whatever the file holds, gives straight-alpha `rgba8` with the top row first.
inline constexpr int kLoadRgba8 = loadNotPremultiplied | loadForce8Bit | loadForceRgb |
                                  loadForceAlpha | layoutTopDown | layoutGapless;

/// False when two flags contradict each other.
bool areValidLoadFlags(int flags);

/// The type that `flags` make of a decoded one; `none` for contradictory flags, and for `none`.
PixelType applyLoadFlags(PixelType decoded, int flags);

/// The aspect ratio or resolution of a file that does not state it.
inline constexpr float kUnknown = -1.0F;

/// The largest width and height, in pixels.
inline constexpr int kMaxImageSide = 1 << 24;
inline constexpr int kMaxLayerCount = (1 << 22) - 1;
inline constexpr uint64_t kMaxImageBytes = uint64_t{32} << 30;

}  // namespace rarez
