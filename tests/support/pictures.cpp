#include "support/pictures.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

namespace support {
namespace {

uint8_t toByte(double value) {
    return uint8_t(std::clamp(value, 0.0, 255.0));
}

}  // namespace

rarez::Image makePicture(rarez::PixelType type, int width, int height, const Bytes& pixels) {
    rarez::Image image;
    image.type = type;
    image.width = width;
    image.height = height;
    image.layerCount = 1;
    image.pitch = width * rarez::pixelTypeSize(type);
    image.errorMessage = nullptr;
    if (pixels.size() < size_t(image.pitch) * height || !image.allocation.append(pixels)) {
        throw std::invalid_argument("Too few pixels");
    }
    image.data = image.allocation.data();
    return image;
}

rarez::Image loadPicture(std::span<const uint8_t> file, int flags) {
    rarez::Image image;
    image.loadFromMemory(file, flags);
    return image;
}

Bytes pixelsOf(const rarez::Image& image) {
    if (image.errorMessage) return {};
    const size_t rowSize = size_t(image.width) * rarez::pixelTypeSize(image.type);
    Bytes pixels;
    for (int layer = 0; layer < image.layerCount; ++layer) {
        for (int y = 0; y < image.height; ++y) {
            pixels.insert(pixels.end(), image.row(y, layer), image.row(y, layer) + rowSize);
        }
    }
    return pixels;
}

rarez::Image photograph(int width, int height) {
    std::mt19937 random(1);
    Bytes pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double waves = std::sin(x / 47.0 + 2 * std::sin(y / 61.0)) * std::cos(y / 29.0);
            const double texture = std::sin(x / 3.1 + 4 * waves) * std::sin(y / 4.3);
            const double grain = double(random() % 7) - 3;
            const double light = 110 + 60 * waves + (waves > 0.4 ? 30 + 14 * texture : 0) + grain;
            for (int channel = 0; channel < 3; ++channel) {
                const double tint = 25 * std::sin((x + y) / 140.0 + 2 * channel);
                pixels.push_back(toByte(light + tint + double(random() % 3)));
            }
            pixels.push_back(UINT8_MAX);
        }
    }
    return makePicture(rarez::PixelType::rgba8, width, height, pixels);
}

rarez::Image knobStrip(int side, int frames) {
    const double radius = 0.42 * side;
    Bytes pixels;
    for (int row = 0; row < side * frames; ++row) {
        const int frame = row / side;
        for (int column = 0; column < side; ++column) {
            const double x = column - side / 2.0;
            const double y = row % side - side / 2.0;
            const double distance = std::hypot(x, y);
            const double angle = std::atan2(y, x) - 4.7 * frame / frames;
            const double ridges = distance > 0.75 * radius ? 22 * std::sin(18 * angle) : 0;
            const double light = 100 - 45 * (x + y) / radius + 12 * std::cos(2 * angle) + ridges;
            const uint8_t alpha = toByte(255 * (radius - distance));
            for (const double tint : {0.9, 1.0, 1.15}) {
                pixels.push_back(alpha == 0 ? 0 : toByte(light * tint));
            }
            pixels.push_back(alpha);
        }
    }
    return makePicture(rarez::PixelType::rgba8, side, side * frames, pixels);
}

}  // namespace support
