#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

// Checks on what a host hands over.

namespace ravok {

/// CLAP counts in unsigned 32-bit numbers, the client in signed ones.
constexpr bool fitsInt(uint32_t count) {
    return count <= static_cast<uint32_t>(std::numeric_limits<int32_t>::max());
}

/// A missing text counts as an empty one.
constexpr std::string_view hostText(const char* text) {
    return text ? text : "";
}

}  // namespace ravok
