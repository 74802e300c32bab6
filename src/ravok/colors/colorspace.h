#pragma once

#include <cstdint>

namespace ravok {

enum class Colorspace : int32_t { rgba8, rgba16, rgbaf, hslaf };

}  // namespace ravok
