#pragma once

#include <cstdint>
#include <span>

namespace support {

/// The TrueType file that the editor is built with.
std::span<const uint8_t> fontBytes();

}  // namespace support
