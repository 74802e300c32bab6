#pragma once

#include <span>
#include <string_view>

namespace ravok {

/// Copies as much of `text` as fits, and a terminating zero. An empty buffer is left alone.
inline void copyText(std::string_view text, std::span<char> buffer) {
    if (buffer.empty()) return;
    buffer[text.copy(buffer.data(), buffer.size() - 1)] = '\0';
}

}  // namespace ravok
