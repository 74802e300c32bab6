#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "ravok/graphics/color.h"
#include "ravok/math/box.h"

namespace ravok {

/// A view of a rectangle of pixels that someone else owns; passed by value. `ImageRef<const Pixel>`
/// only reads. Several threads may draw into disjoint areas of one image.
template <class Pixel>
struct ImageRef {
    int32_t w = 0;
    int32_t h = 0;
    ptrdiff_t pitch = 0;      ///< Bytes from the start of one row to the start of the next.
    Pixel* pixels = nullptr;  ///< Pixel (0, 0).

    constexpr Box bounds() const { return {0, 0, w, h}; }

    /// The first pixel of row `y`. Unchecked, so that it also reaches an owner's border.
    Pixel* row(int32_t y) const {
        using Byte = std::conditional_t<std::is_const_v<Pixel>, const std::byte, std::byte>;
        return reinterpret_cast<Pixel*>(reinterpret_cast<Byte*>(pixels) + y * pitch);
    }

    std::span<Pixel> scanline(int32_t y) const {
        assert(y >= 0 && y < h);
        return {row(y), static_cast<size_t>(w)};
    }

    Pixel& operator()(int32_t x, int32_t y) const {
        assert(bounds().contains(x, y));
        return row(y)[x];
    }

    /// `area` must lie inside this view.
    ImageRef crop(const Box& area) const {
        assert(area.empty() || bounds().contains(area));
        return {area.width(), area.height(), pitch, row(area.minY) + area.minX};
    }

    void fillAll(Pixel color) const {
        for (int32_t y = 0; y < h; ++y) std::fill_n(row(y), w, color);
    }

    /// Copies the pixels into a view of the same size that does not overlap this one.
    void blitTo(ImageRef<std::remove_const_t<Pixel>> target) const {
        assert(target.w == w && target.h == h);
        for (int32_t y = 0; y < h; ++y) std::copy_n(row(y), w, target.row(y));
    }

    template <class ConstPixel, class = std::enable_if_t<std::is_same_v<ConstPixel, const Pixel>>>
    constexpr operator ImageRef<ConstPixel>() const {
        return {w, h, pitch, pixels};
    }
};

}  // namespace ravok
