#pragma once

#include <cstdint>
#include <span>
#include <utility>

#include "ravok/graphics/color.h"
#include "ravok/graphics/image_ref.h"
#include "ravok/math/box.h"

namespace rarez {
struct Image;
}

namespace ravok {

/// An image that owns its pixels, of any pixel type in color.h. It can keep a border around the
/// image and trailing pixels after each row, so that readers may step past the edge unchecked.
template <class Pixel>
class OwnedImage {
public:
    OwnedImage() = default;
    OwnedImage(int32_t width, int32_t height) { size(width, height); }

    /// Takes over the pixels of a decoded picture without copying them. Stops the process if the
    /// picture failed to decode or holds another pixel type.
    explicit OwnedImage(rarez::Image&& decoded);

    OwnedImage(OwnedImage&& other) noexcept { swap(other); }
    OwnedImage& operator=(OwnedImage&& other) noexcept {
        OwnedImage(std::move(other)).swap(*this);
        return *this;
    }
    ~OwnedImage();

    /// Lays the image out anew, which leaves its contents undefined and ends every view of it.
    /// The pitch and the address of pixel (0, 0) become multiples of `rowAlignment` bytes.
    void size(int32_t width, int32_t height, int32_t border = 0, int32_t rowAlignment = 1,
              int32_t trailingPixels = 0);

    int32_t width() const { return view_.w; }
    int32_t height() const { return view_.h; }
    Box bounds() const { return view_.bounds(); }

    /// The image itself, without border and trailing pixels.
    ImageRef<Pixel> toRef() { return view_; }
    ImageRef<const Pixel> toRef() const { return view_; }

    std::span<Pixel> scanline(int32_t y) { return view_.scanline(y); }
    std::span<const Pixel> scanline(int32_t y) const { return view_.scanline(y); }
    Pixel& operator()(int32_t x, int32_t y) { return view_(x, y); }
    const Pixel& operator()(int32_t x, int32_t y) const { return view_(x, y); }

    /// Where `area` touches an edge of the image, repeats the edge's pixels across the border and
    /// the trailing pixels beside it.
    void replicateBordersTouching(const Box& area);

    void swap(OwnedImage& other) noexcept {
        std::swap(view_, other.view_);
        std::swap(buffer_, other.buffer_);
        std::swap(border_, other.border_);
        std::swap(borderRight_, other.borderRight_);
    }

private:
    ImageRef<Pixel> view_;
    void* buffer_ = nullptr;   ///< The C heap block that holds all rows.
    int32_t border_ = 0;       ///< Pixels on each of the four sides.
    int32_t borderRight_ = 0;  ///< The border plus the trailing pixels.
};

}  // namespace ravok
