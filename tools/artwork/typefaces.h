#pragma once

#include <cstdint>
#include <span>

namespace artwork {

// The TrueType files that the panel is lettered in, compiled into the program.

std::span<const uint8_t> semiboldTypeface();
std::span<const uint8_t> boldTypeface();

}  // namespace artwork
