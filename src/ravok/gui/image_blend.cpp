#include "ravok/gui/image_blend.h"

#include "ravok/cpu/simd.h"

namespace ravok {
namespace {

using namespace simd;

constexpr int kGroup = sizeof(U8x16) / sizeof(RGBA8);

/// From 0..255 to 0..65535.
constexpr uint16_t kByteToWord = 257;

/// For x up to 255 * 255, x / 255 = (x + 1 + x / 256) / 256.
I16x8 blendWords(U16x8 over, U16x8 under, U16x8 weight) {
    const U16x8 sum = over * weight + under * (UINT8_MAX - weight);
    return I16x8((sum + 1 + (sum >> 8)) >> 8);
}

/// Four pixels, with one weight in each lane of `weights`.
void blendGroup(U8x16 over, RGBA8* target, U32x4 weights) {
    if (!any(weights != 0)) return;
    const U32x4 twice = weights | weights << 16;
    const U8x16 under = load<U8x16>(target);
    store(target,
          narrow(blendWords(widenLow(over), widenLow(under), U16x8(shuffle<0, 0, 1, 1>(twice))),
                 blendWords(widenHigh(over), widenHigh(under), U16x8(shuffle<2, 2, 3, 3>(twice)))));
}

void blendRowByAlpha(const RGBA8* over, RGBA8* target, int count) {
    int x = 0;
    for (; x + kGroup <= count; x += kGroup) {
        const U8x16 group = load<U8x16>(over + x);
        blendGroup(group, target + x, U32x4(group) >> 24);
    }
    for (; x < count; ++x) target[x] = blendColor(over[x], target[x], over[x].a);
}

void blendColorRow(const RGBA8* over, const L8* opacity, RGBA8* target, int count) {
    int x = 0;
    for (; x + kGroup <= count; x += kGroup) {
        blendGroup(load<U8x16>(over + x), target + x, U32x4(loadBytes(opacity + x)));
    }
    for (; x < count; ++x) target[x] = blendColor(over[x], target[x], opacity[x].l);
}

void blendDepthRow(const L16* over, const L8* opacity, L16* target, int count) {
    for (int x = 0; x < count; ++x) {
        target[x] = blendColor(over[x], target[x], opacity[x].l * kByteToWord);
    }
}

/// Calls `row` for each row of each rectangle, with its first pixel in each image and its length.
template <class Row, class... Pixels>
void forEachRow(std::span<const Box> rects, Row row, ImageRef<Pixels>... images) {
    for (const Box& rect : rects) {
        for (int y = 0; y < rect.height(); ++y) row(images.crop(rect).row(y)..., rect.width());
    }
}

}  // namespace

void blendByAlpha(ImageRef<const RGBA8> picture, ImageRef<RGBA8> layer,
                  std::span<const Box> rects) {
    forEachRow(rects, blendRowByAlpha, picture, layer);
}

void blendByOpacity(ImageRef<const RGBA8> picture, ImageRef<const L8> opacity,
                    ImageRef<RGBA8> layer, std::span<const Box> rects) {
    forEachRow(rects, blendColorRow, picture, opacity, layer);
}

void blendByOpacity(ImageRef<const L16> picture, ImageRef<const L8> opacity, ImageRef<L16> layer,
                    std::span<const Box> rects) {
    forEachRow(rects, blendDepthRow, picture, opacity, layer);
}

}  // namespace ravok
