#pragma once

#include <cstdio>
#include <cstring>
#include <span>
#include <string_view>

namespace ravok {

/// Copies as much of `text` as fits, and a terminating zero. An empty buffer is left alone.
inline void copyText(std::string_view text, std::span<char> buffer) {
    if (buffer.empty()) return;
    buffer[text.copy(buffer.data(), buffer.size() - 1)] = '\0';
}

/// Prints a number with a decimal point whatever the host's locale, cut to fit like `copyText`.
inline void printFixed(double number, int decimals, std::span<char> buffer) {
    if (buffer.empty()) return;
    std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, number);
    if (char* comma = std::strchr(buffer.data(), ',')) *comma = '.';
}

}  // namespace ravok
