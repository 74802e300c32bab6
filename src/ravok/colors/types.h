#pragma once

#include <variant>

#include "ravok/colors/colorspace.h"
#include "ravok/graphics/color.h"

namespace ravok {

struct HSLAf {
    float h;  ///< Hue, in degrees.
    float s;  ///< Saturation, 0 .. 1.
    float l;  ///< Lightness, 0 .. 1.
    float a;

    friend constexpr bool operator==(const HSLAf&, const HSLAf&) = default;
};

/// A colour value that knows which space its components are in.
struct Color {
    std::variant<RGBA8, RGBA16, RGBAf, HSLAf> payload;  ///< In the order of `Colorspace`.

    constexpr Colorspace colorspace() const { return static_cast<Colorspace>(payload.index()); }

    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace ravok
