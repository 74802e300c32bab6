#pragma once

// Making, comparing and looking at images in tests and benchmarks.

#include <cstdint>
#include <ostream>
#include <random>
#include <sstream>
#include <string>

#include "ravok/graphics/image.h"

namespace ravok {

template <class Component>
std::ostream& operator<<(std::ostream& out, const DefColor<Component, Channels::l>& pixel) {
    return out << '(' << +pixel.l << ')';
}

template <class Component>
std::ostream& operator<<(std::ostream& out, const DefColor<Component, Channels::rgba>& pixel) {
    return out << '(' << +pixel.r << ", " << +pixel.g << ", " << +pixel.b << ", " << +pixel.a
               << ')';
}

}  // namespace ravok

namespace support {

template <class Pixel>
ravok::OwnedImage<Pixel> filledImage(int32_t width, int32_t height, Pixel color) {
    ravok::OwnedImage<Pixel> image(width, height);
    image.toRef().fillAll(color);
    return image;
}

/// For pixels with integer components. The same seed gives the same pixels everywhere.
template <class Pixel>
void fillRandom(ravok::ImageRef<Pixel> image, uint32_t seed) {
    std::mt19937 random(seed);
    for (int32_t y = 0; y < image.h; ++y) {
        for (std::byte& byte : std::as_writable_bytes(image.scanline(y))) {
            byte = static_cast<std::byte>(random());
        }
    }
}

template <class Pixel>
ravok::OwnedImage<Pixel> randomImage(int32_t width, int32_t height, uint32_t seed) {
    ravok::OwnedImage<Pixel> image(width, height);
    fillRandom(image.toRef(), seed);
    return image;
}

template <class Pixel>
auto copyOf(ravok::ImageRef<Pixel> source) {
    ravok::OwnedImage<std::remove_const_t<Pixel>> image(source.w, source.h);
    source.blitTo(image.toRef());
    return image;
}

/// The largest difference between two pixels in any one channel.
int distance(ravok::L8 a, ravok::L8 b);
int distance(ravok::L16 a, ravok::L16 b);
int distance(ravok::RGBA8 a, ravok::RGBA8 b);
int distance(ravok::RGBA16 a, ravok::RGBA16 b);

/// Says where two images differ by more than `tolerance` in a channel; empty when they do not:
///     EXPECT_EQ(support::differences(actual.toRef(), expected.toRef()), "");
template <class A, class B>
std::string differences(ravok::ImageRef<A> actual, ravok::ImageRef<B> expected, int tolerance = 0) {
    std::ostringstream text;
    if (actual.bounds() != expected.bounds()) {
        text << "size " << actual.w << " x " << actual.h << " instead of " << expected.w << " x "
             << expected.h;
        return text.str();
    }
    int count = 0;
    ravok::Box area;
    for (int32_t y = 0; y < actual.h; ++y) {
        for (int32_t x = 0; x < actual.w; ++x) {
            if (distance(actual(x, y), expected(x, y)) <= tolerance) continue;
            area = area.expand(ravok::Box::rectangle(x, y, 1, 1));
            if (++count > 1) continue;
            text << "pixel (" << x << ", " << y << ") is " << actual(x, y) << " instead of "
                 << expected(x, y);
        }
    }
    if (count > 1) {
        text << "; " << count << " pixels differ, from (" << area.minX << ", " << area.minY
             << ") to (" << area.maxX - 1 << ", " << area.maxY - 1 << ')';
    }
    return text.str();
}

/// Writes the colour channels as a PPM file, for a person to look at. False when that fails.
bool savePpm(ravok::ImageRef<const ravok::RGBA8> image, const std::string& path);

}  // namespace support
