#include "ravok/colors/conversions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ravok/core/fatal.h"

namespace ravok {
namespace {

constexpr float kDegreesPerTurn = 360.0F;
constexpr float kSectorsPerTurn = 12.0F;
constexpr float kDegreesPerSector = kDegreesPerTurn / kSectorsPerTurn;

// Where each primary's curve starts on the wheel of twelve sectors.
constexpr float kRedSector = 0.0F;
constexpr float kGreenSector = 8.0F;
constexpr float kBlueSector = 4.0F;

/// The hue in whole degrees, 0 .. 359; 0 when it is not finite.
float wholeDegrees(float hue) {
    if (!std::isfinite(hue)) return 0.0F;
    const float degrees = std::fmod(std::trunc(hue + kDegreesPerTurn + 0.5F), kDegreesPerTurn);
    return degrees < 0.0F ? degrees + kDegreesPerTurn : degrees;
}

/// As CSS Color 4 defines it: each primary is a trapezoid over the hue, centred on the lightness.
RGBAf toFloat(const HSLAf& color) {
    const float sector = wholeDegrees(color.h) / kDegreesPerSector;
    const float amplitude = color.s * std::min(color.l, 1.0F - color.l);
    const auto primary = [&](float firstSector) {
        const float k = std::fmod(firstSector + sector, kSectorsPerTurn);
        return color.l - amplitude * std::clamp(std::min(k - 3.0F, 9.0F - k), -1.0F, 1.0F);
    };
    return {primary(kRedSector), primary(kGreenSector), primary(kBlueSector), color.a};
}

RGBAf toFloat(const RGBAf& color) {
    return color;
}

template <class Component>
RGBAf toFloat(const DefColor<Component, Channels::rgba>& color) {
    constexpr float kFull = std::numeric_limits<Component>::max();
    return {color.r / kFull, color.g / kFull, color.b / kFull, color.a / kFull};
}

template <class Component>
DefColor<Component, Channels::rgba> quantise(const RGBAf& color) {
    const auto nearest = [](float value) {
        constexpr float kFull = std::numeric_limits<Component>::max();
        return static_cast<Component>(value > 0.0F ? std::min(value * kFull + 0.5F, kFull) : 0.0F);
    };
    return {nearest(color.r), nearest(color.g), nearest(color.b), nearest(color.a)};
}

}  // namespace

Color toColorSpace(const Color& color, Colorspace target) {
    if (color.colorspace() == target) return color;
    const auto floats = std::get<RGBAf>(convertToIntermediate(color, Colorspace::rgbaf).payload);
    switch (target) {
        case Colorspace::rgba8: return {quantise<uint8_t>(floats)};
        case Colorspace::rgba16: return {quantise<uint16_t>(floats)};
        case Colorspace::rgbaf: return {floats};
        default: fatal("no conversion to this colour space");
    }
}

RGBA8 toRGBA8(const Color& color) {
    return std::get<RGBA8>(toColorSpace(color, Colorspace::rgba8).payload);
}

Color convertToIntermediate(const Color& color, Colorspace intermediate) {
    if (intermediate == Colorspace::rgbaf) {
        return {std::visit([](const auto& value) { return toFloat(value); }, color.payload)};
    }
    if (intermediate == Colorspace::rgba8 && color.colorspace() == intermediate) return color;
    fatal("no conversion through this colour space");
}

}  // namespace ravok
