#pragma once

#include "ravok/colors/colorspace.h"
#include "ravok/colors/types.h"
#include "ravok/graphics/color.h"

namespace ravok {

/// Integer components are rounded and clamped, with NaN as 0. Nothing converts to HSL: asking for
/// that stops the process, unless the colour is in HSL already.
Color toColorSpace(const Color& color, Colorspace target);

RGBA8 toRGBA8(const Color& color);

/// The first half of a conversion. Every colour has float RGBA as an intermediate, and an 8-bit
/// colour also itself; any other request stops the process.
Color convertToIntermediate(const Color& color, Colorspace intermediate);

}  // namespace ravok
