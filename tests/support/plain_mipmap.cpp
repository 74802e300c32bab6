#include "support/plain_mipmap.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace support {
namespace {

using ravok::ImageRef;
using ravok::L16;
using ravok::Quality;
using ravok::RGBA16;
using ravok::RGBA8;

constexpr int kAlpha = 3;

template <class Component, ravok::Channels Names>
auto componentsOf(ravok::DefColor<Component, Names> pixel) {
    return std::bit_cast<std::array<Component, sizeof pixel / sizeof(Component)>>(pixel);
}

template <class Pixel>
double at(ImageRef<const Pixel> image, int channel, int x, int y) {
    return componentsOf(
        image(std::clamp(x, 0, image.w - 1), std::clamp(y, 0, image.h - 1)))[channel];
}

template <class Pixel>
double filtered(Quality quality, ImageRef<const Pixel> image, int channel, int x, int y) {
    const bool cubic = quality == Quality::cubic;
    const int reach = cubic ? 1 : 0;
    const auto weight = [cubic](int i) { return !cubic ? 0.5 : (i == 0 || i == 1 ? 3 : 1) / 8.0; };
    double sum = 0;
    for (int j = -reach; j < 2 + reach; ++j) {
        for (int i = -reach; i < 2 + reach; ++i) {
            double value = at(image, channel, 2 * x + i, 2 * y + j);
            if (quality == Quality::boxAlphaCovIntoPremul && channel != kAlpha) {
                value *= value * at(image, kAlpha, 2 * x + i, 2 * y + j) / (255 * 255);
            }
            sum += weight(i) * weight(j) * value;
        }
    }
    return sum;
}

/// Convolves the image with a kernel that is zero from distance 2 on.
template <class Pixel>
double convolve(ImageRef<const Pixel> image, int channel, double x, double y,
                double (*kernel)(double)) {
    double sum = 0;
    for (int j = static_cast<int>(y) - 3; j <= static_cast<int>(y) + 3; ++j) {
        for (int i = static_cast<int>(x) - 3; i <= static_cast<int>(x) + 3; ++i) {
            sum += kernel(std::abs(i + 0.5 - x)) * kernel(std::abs(j + 0.5 - y)) *
                   at(image, channel, i, j);
        }
    }
    return sum;
}

double tent(double d) {
    return std::max(0.0, 1 - d);
}

double catmullRom(double d) {
    if (d < 1) return 1.5 * d * d * d - 2.5 * d * d + 1;
    return d < 2 ? -0.5 * d * d * d + 2.5 * d * d - 4 * d + 2 : 0;
}

}  // namespace

template <class Pixel>
void plainGenerateLevel(Quality quality, ImageRef<Pixel> level, ImageRef<const Pixel> previous) {
    for (int y = 0; y < level.h; ++y) {
        for (int x = 0; x < level.w; ++x) {
            auto components = componentsOf(Pixel{});
            for (int channel = 0; channel < std::ssize(components); ++channel) {
                components[channel] = std::lround(filtered(quality, previous, channel, x, y));
            }
            level(x, y) = std::bit_cast<Pixel>(components);
        }
    }
}

template <class Pixel>
double plainLinearSample(ImageRef<const Pixel> image, int channel, double x, double y) {
    return convolve(image, channel, x, y, tent);
}

template <class Pixel>
double plainCubicSample(ImageRef<const Pixel> image, int channel, double x, double y) {
    return std::clamp(convolve(image, channel, x, y, catmullRom), 0.0, 65535.0);
}

template void plainGenerateLevel(Quality, ImageRef<RGBA8>, ImageRef<const RGBA8>);
template void plainGenerateLevel(Quality, ImageRef<L16>, ImageRef<const L16>);
template double plainLinearSample(ImageRef<const RGBA8>, int, double, double);
template double plainLinearSample(ImageRef<const RGBA16>, int, double, double);
template double plainLinearSample(ImageRef<const L16>, int, double, double);
template double plainCubicSample(ImageRef<const RGBA8>, int, double, double);
template double plainCubicSample(ImageRef<const RGBA16>, int, double, double);

}  // namespace support
