#pragma once

namespace ravok {

enum class Platform { linuxX11, macOS };

/// The system that this build is for; CMake's RAVOK_MACOS chooses it. Code branches on this
/// constant and not in the preprocessor, so that every build compiles both branches.
inline constexpr Platform kPlatform = RAVOK_MACOS ? Platform::macOS : Platform::linuxX11;

}  // namespace ravok
