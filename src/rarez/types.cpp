#include "rarez/types.h"

#include <bit>

namespace rarez {

bool areValidLoadFlags(int flags) {
    const auto atMostOneOf = [flags](int group) {
        return std::popcount(unsigned(flags & group)) <= 1;
    };
    return atMostOneOf(loadPremultiplied | loadNotPremultiplied) &&
           atMostOneOf(loadForceGray | loadForceRgb) &&
           atMostOneOf(loadForceAlpha | loadDropAlpha) &&
           atMostOneOf(loadForce8Bit | loadForce16Bit | loadForceFloat32);
}

PixelType applyLoadFlags(PixelType decoded, int flags) {
    if (decoded == PixelType::none || !areValidLoadFlags(flags)) return PixelType::none;

    PixelTraits traits = traitsOf(decoded);
    if (flags & loadForceGray) traits.colour = false;
    if (flags & loadForceRgb) traits.colour = true;
    if ((flags & loadForceAlpha) && traits.alpha == Alpha::none) traits.alpha = Alpha::straight;
    if (flags & loadDropAlpha) traits.alpha = Alpha::none;
    if (flags & loadForce8Bit) traits.component = Component::uint8;
    if (flags & loadForce16Bit) traits.component = Component::uint16;
    if (flags & loadForceFloat32) traits.component = Component::float32;
    if (traits.alpha != Alpha::none) {
        if (flags & loadPremultiplied) traits.alpha = Alpha::premultiplied;
        if (flags & loadNotPremultiplied) traits.alpha = Alpha::straight;
    }
    return traits.type();
}

}  // namespace rarez
