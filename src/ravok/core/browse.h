#pragma once

#include <string_view>

namespace ravok {

/// Starts the user's browser on `url` and returns without waiting for it; failures are not
/// reported. The opener is "xdg-open" on Linux, and the program in BROWSER or else "open" on macOS.
/// The URL passes through no shell, and one that could be taken for an option is not opened.
void browseNoGC(std::string_view url);

}  // namespace ravok
