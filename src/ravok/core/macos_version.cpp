#include "ravok/core/macos_version.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "ravok/core/sysctl.h"

namespace ravok {
namespace {

/// The first entry is for Darwin 11, and also stands in for every older kernel.
constexpr int kOldestDarwin = 11;
constexpr auto kVersions = std::to_array<MacOSVersion>({{10, 7},
                                                        {10, 8},
                                                        {10, 9},
                                                        {10, 10},
                                                        {10, 11},
                                                        {10, 12},
                                                        {10, 13},
                                                        {10, 14},
                                                        {10, 15},
                                                        {11, 0},
                                                        {12, 0}});

MacOSVersion versionOfDarwin(int darwinMajor) {
    if (darwinMajor < 0) return kUnknownMacOSVersion;
    const auto index = static_cast<size_t>(std::max(darwinMajor - kOldestDarwin, 0));
    return index < kVersions.size() ? kVersions[index] : kUnknownMacOSVersion;
}

}  // namespace

MacOSVersion getMacOSVersion() {
    std::array<char, 256> release{};
    size_t size = release.size() - 1;
    if (sysctlbyname("kern.osrelease", release.data(), &size, nullptr, 0) != 0) {
        return kUnknownMacOSVersion;
    }
    int major = 0;
    int minor = 0;
    int patch = 0;
    if (std::sscanf(release.data(), "%d.%d.%d", &major, &minor, &patch) != 3) {
        return kUnknownMacOSVersion;
    }
    return versionOfDarwin(major);
}

}  // namespace ravok
