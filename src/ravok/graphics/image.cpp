#include "ravok/graphics/image.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdlib>

#include "rarez/image.h"
#include "ravok/core/memory.h"

namespace ravok {
namespace {

constexpr const char* kModule = "ravok/graphics/image";

constexpr size_t roundUp(size_t value, size_t multiple) {
    return (value + multiple - 1) / multiple * multiple;
}

template <class Pixel>
constexpr auto kDecodedType = rarez::PixelType::none;
template <>
constexpr auto kDecodedType<L8> = rarez::PixelType::gray8;
template <>
constexpr auto kDecodedType<L16> = rarez::PixelType::gray16;
template <>
constexpr auto kDecodedType<Lf> = rarez::PixelType::grayF32;
template <>
constexpr auto kDecodedType<RGBf> = rarez::PixelType::rgbF32;
template <>
constexpr auto kDecodedType<RGBA8> = rarez::PixelType::rgba8;
template <>
constexpr auto kDecodedType<RGBA16> = rarez::PixelType::rgba16;
template <>
constexpr auto kDecodedType<RGBAf> = rarez::PixelType::rgbaF32;

}  // namespace

template <class Pixel>
OwnedImage<Pixel>::OwnedImage(rarez::Image&& decoded) {
    if (decoded.errorMessage) fatal(decoded.errorMessage);
    if (decoded.type != kDecodedType<Pixel>) fatal("the picture has another pixel type");
    view_ = {decoded.width, decoded.height, decoded.pitch, reinterpret_cast<Pixel*>(decoded.data)};
    buffer_ = decoded.allocation.release();
    decoded = {};
}

template <class Pixel>
OwnedImage<Pixel>::~OwnedImage() {
    std::free(buffer_);
}

template <class Pixel>
void OwnedImage<Pixel>::size(int32_t width, int32_t height, int32_t border, int32_t rowAlignment,
                             int32_t trailingPixels) {
    assert(width >= 0 && height >= 0 && border >= 0 && rowAlignment >= 1 && trailingPixels >= 0);
    border_ = border;
    borderRight_ = border + trailingPixels;

    const size_t alignment = rowAlignment;
    const size_t margin = border;
    const size_t pitch = roundUp((margin + width + borderRight_) * sizeof(Pixel), alignment);
    const size_t rows = height + 2 * margin;
    if (rows != 0 && pitch > PTRDIFF_MAX / rows) outOfMemory(kModule);
    buffer_ = alignedReallocImpl(buffer_, pitch * rows + alignment - 1, 1);

    const uintptr_t origin =
        reinterpret_cast<uintptr_t>(buffer_) + margin * pitch + margin * sizeof(Pixel);
    view_ = {width, height, static_cast<ptrdiff_t>(pitch),
             reinterpret_cast<Pixel*>(roundUp(origin, alignment))};
}

template <class Pixel>
void OwnedImage<Pixel>::replicateBordersTouching(const Box& area) {
    if (bounds().empty()) return;
    assert(bounds().contains(area));
    const bool left = area.minX == 0;
    const bool right = area.maxX == width();

    const auto fillSides = [&](const Pixel* source, Pixel* target) {
        if (left) std::fill_n(target - border_, border_, source[0]);
        if (right) std::fill_n(target + width(), borderRight_, source[width() - 1]);
    };
    const auto repeatRow = [&](int32_t edgeRow, int32_t firstBorderRow) {
        const Pixel* source = view_.row(edgeRow);
        for (int32_t y = firstBorderRow; y < firstBorderRow + border_; ++y) {
            std::copy(source + area.minX, source + area.maxX, view_.row(y) + area.minX);
            fillSides(source, view_.row(y));
        }
    };

    if (area.minY == 0) repeatRow(0, -border_);
    for (int32_t y = area.minY; y < area.maxY; ++y) fillSides(view_.row(y), view_.row(y));
    if (area.maxY == height()) repeatRow(height() - 1, height());
}

template class OwnedImage<L8>;
template class OwnedImage<L16>;
template class OwnedImage<Lf>;
template class OwnedImage<RGBf>;
template class OwnedImage<RGBA8>;
template class OwnedImage<RGBA16>;
template class OwnedImage<RGBAf>;

}  // namespace ravok
