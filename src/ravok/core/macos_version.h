#pragma once

#include <cstdint>

namespace ravok {

struct MacOSVersion {
    int32_t major = 0;
    int32_t minor = 0;
    int32_t patch = 0;  ///< always 0: the kernel's release does not tell

    friend constexpr bool operator==(const MacOSVersion&, const MacOSVersion&) = default;
};

/// Stands for a version that cannot be read or is newer than any that we know.
inline constexpr MacOSVersion kUnknownMacOSVersion{100, 0};

/// Derived from the kernel's release. For macOS builds only.
MacOSVersion getMacOSVersion();

}  // namespace ravok
