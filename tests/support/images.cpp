#include "support/images.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace support {
namespace {

template <class Pixel>
int largestOfFourDistances(Pixel a, Pixel b) {
    return std::max(
        {std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

}  // namespace

int distance(ravok::L8 a, ravok::L8 b) {
    return std::abs(a.l - b.l);
}

int distance(ravok::L16 a, ravok::L16 b) {
    return std::abs(a.l - b.l);
}

int distance(ravok::RGBA8 a, ravok::RGBA8 b) {
    return largestOfFourDistances(a, b);
}

int distance(ravok::RGBA16 a, ravok::RGBA16 b) {
    return largestOfFourDistances(a, b);
}

bool savePpm(ravok::ImageRef<const ravok::RGBA8> image, const std::string& path) {
    std::ofstream file(path, std::ios::binary);
    file << "P6\n" << image.w << ' ' << image.h << "\n255\n";
    for (int32_t y = 0; y < image.h; ++y) {
        for (const ravok::RGBA8& pixel : image.scanline(y)) file << pixel.r << pixel.g << pixel.b;
    }
    return file.flush().good();
}

}  // namespace support
